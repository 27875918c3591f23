// Garment meshes on their way in: the scene forms of a mesh record beside a plain copy of its bytes, the
// converter's record building, the triangulate node's rebuild against its reuse of the triangulation, and
// the mixer's blend of five meshes.
#include "geometry/MeshRecordForms.h"
#include "geometry/TriangleTopology.h"
#include "geometry/wfConverter.h"

#include <maya/MArgList.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <wfhost/HostControl.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <sstream>
#include <string>

// The plug-in's entry points are linked into this program, and pluginScene hands them to the host
// in place of a library loaded from disk.
extern "C" MStatus initializePlugin(MObject object);
extern "C" MStatus uninitializePlugin(MObject object);

namespace {

// Side lengths whose grids hold about 10k, 40k and 160k vertices.
void vertexCounts(benchmark::internal::Benchmark* bench) {
    // The argument counts quads along a side, so the vertices number (n + 1) squared: 399 gives
    // exactly 160,000.
    bench->Arg(99)->Arg(199)->Arg(399)->Unit(benchmark::kMillisecond);
}

// A mapped n x n grid of quads as a host mesh, lifted by `lift` so that frames differ.
MObject quadGrid(int n, double lift) {
    MPointArray points;
    MFloatArray u;
    MFloatArray v;
    for (int y = 0; y <= n; ++y) {
        for (int x = 0; x <= n; ++x) {
            points.append(x, y, lift * std::sin(0.1 * x) * std::cos(0.1 * y), 1.0);
            // There is one UV per vertex in the same order as the points, which is why the vertex
            // list can serve again as the UV index list in assignUVs below.
            u.append(static_cast<float>(x) / static_cast<float>(n));
            v.append(static_cast<float>(y) / static_cast<float>(n));
        }
    }
    MIntArray counts;
    MIntArray connects;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Index of the quad's lower corner; a row holds n + 1 vertices. For n = 99 the quad at
            // x = 2, y = 1 has a = 102, and its corners run round it as 102, 103, 203, 202.
            const int a = y * (n + 1) + x;
            for (const int corner : {a, a + 1, a + n + 2, a + n + 1}) {
                connects.append(corner);
            }
            counts.append(4);
        }
    }
    MFnMeshData dataFn;
    // With a data object as the parent, the mesh is created as plain data that can be set on a
    // plug, not as a shape in the scene.
    const MObject data = dataFn.create();
    MFnMesh mesh;
    mesh.create(static_cast<int>(points.length()), static_cast<int>(counts.length()), points, counts,
                connects, u, v, data);
    mesh.assignUVs(counts, connects);
    return data;
}

MeshGeometry gridRecord(int n) {
    MeshGeometry record;
    wfConverter::buildMeshGeometry(quadGrid(n, 0.5), record);
    // One mode per triangle, hence the division by the three corner indices each triangle takes.
    record.triangleModes.assign(record.triangles.size() / 3, 1);
    return record;
}

// The rate is inverted into time per vertex: 100 passes over 10,000 vertices in 0.2 s come to 200
// ns. The count is that of the record passed in, so it must be the one the loop worked on.
void setVertexCounter(benchmark::State& state, const MeshGeometry& record) {
    state.counters["vertices"] = static_cast<double>(record.positions.size() / 3);
    state.counters["ns/vertex"] =
        benchmark::Counter(static_cast<double>(record.positions.size() / 3),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The string is a copy of the stream's buffer, so the write benchmark pays for that copy and for
// the buffer's growth as well as for the writing.
std::string binaryForm(const MeshGeometry& record) {
    std::ostringstream out;
    writeMeshRecordBinary(record, out);
    return out.str();
}

void writeBinaryForm(benchmark::State& state) {
    const MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = binaryForm(record).size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    setVertexCounter(state, record);
}
BENCHMARK(writeBinaryForm)->Apply(vertexCounts);

void readBinaryForm(benchmark::State& state) {
    const MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    const std::string bytes = binaryForm(record);
    for (auto _ : state) {
        // Reading uses the stream up, so each pass opens a new one; its copy of the bytes is part
        // of the measured time.
        std::istringstream in(bytes);
        benchmark::DoNotOptimize(readMeshRecordBinary(in, static_cast<unsigned>(bytes.size())));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    setVertexCounter(state, record);
}
BENCHMARK(readBinaryForm)->Apply(vertexCounts);

// The floor for both binary directions: the same bytes copied once.
void copyBinaryBytes(benchmark::State& state) {
    const MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    const std::string bytes = binaryForm(record);
    // Allocated before the loop, so that the passes time the copying alone.
    std::string copy(bytes.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    setVertexCounter(state, record);
}
BENCHMARK(copyBinaryBytes)->Apply(vertexCounts);

void writeAsciiForm(benchmark::State& state) {
    const MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::ostringstream out;
        writeMeshRecordASCII(record, out);
        bytes = out.str().size();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    setVertexCounter(state, record);
}
BENCHMARK(writeAsciiForm)->Apply(vertexCounts);

void readAsciiForm(benchmark::State& state) {
    const MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    std::ostringstream out;
    writeMeshRecordASCII(record, out);
    // The text is split into arguments ahead of the timing, so the loop measures turning tokens
    // into a record and not the search for white space.
    MArgList tokens;
    std::istringstream in(out.str());
    for (std::string token; in >> token;) {
        tokens.addArg(MString(token.c_str()));
    }
    for (auto _ : state) {
        // Each pass starts again from the first token.
        unsigned next = 0;
        benchmark::DoNotOptimize(readMeshRecordASCII(tokens, next));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.str().size()));
    setVertexCounter(state, record);
}
BENCHMARK(readAsciiForm)->Apply(vertexCounts);

void convertMesh(benchmark::State& state) {
    const MObject mesh = quadGrid(static_cast<int>(state.range(0)), 0.5);
    MeshGeometry record;
    for (auto _ : state) {
        // Emptied first, so that no pass can profit from arrays the last one filled; freeing those
        // arrays is timed too.
        record = MeshGeometry();
        wfConverter::buildMeshGeometry(mesh, record);
    }
    setVertexCounter(state, record);
}
BENCHMARK(convertMesh)->Apply(vertexCounts);

void deriveTopology(benchmark::State& state) {
    MeshGeometry record = gridRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Works on the same record in every pass, so from the second pass on it finds the topology
        // derived by the one before.
        deriveTriangleTopology(record);
    }
    setVertexCounter(state, record);
}
BENCHMARK(deriveTopology)->Apply(vertexCounts);

// A new scene with the plug-in loaded.
void pluginScene() {
    std::string error;
    // The library may call a benchmark function several times while it settles the iteration
    // count, so the plug-in is loaded once and stays loaded. The reset afterwards clears the nodes
    // of earlier runs, which frees names such as mixer1 that the script in mixFive addresses.
    if (!wfhost::isPluginLoaded("weftrix")) {
        wfhost::loadLinkedPlugin("weftrix", initializePlugin, uninitializePlugin, error);
    }
    wfhost::resetScene();
}

// A triangulate node fed by a mesh shape; even iterations set a grid of another topology when `rebuild`
// is set, otherwise the same grid with other points.
void triangulate(benchmark::State& state, bool rebuild) {
    pluginScene();
    const int n = static_cast<int>(state.range(0));
    MFnDependencyNode fn;
    const MObject shape = fn.create("mesh", "sourceShape");
    const MObject node = fn.create("wfTriangulate", "triangulate1");
    wfhost::connectPlugs(MFnDependencyNode(shape).findPlug("outMesh", true),
                         MFnDependencyNode(node).findPlug("input", true));
    MPlug source = MFnDependencyNode(shape).findPlug("inMesh", true);
    const MPlug output = MFnDependencyNode(node).findPlug("output", true);
    // Both grids are made before the timing. For n = 99 the rebuild case alternates 9,801 quads
    // with 9,604; the reuse case keeps the quads and changes the heights alone.
    const MObject frames[2] = {quadGrid(n, 0.5), quadGrid(rebuild ? n - 1 : n, 0.25)};
    int frame = 0;
    for (auto _ : state) {
        // The index runs 1, 0, 1 and so on, so each pass replaces the other grid, and in the
        // rebuild case the topology changes every time. Setting the value just marks the node
        // dirty; reading the output below makes it compute.
        source.setValue(frames[frame ^= 1]);
        benchmark::DoNotOptimize(output.asMObject());
    }
    // The count of the larger grid; in the rebuild case every second pass handles a slightly
    // smaller one.
    state.counters["vertices"] = (n + 1.0) * (n + 1.0);
}
BENCHMARK_CAPTURE(triangulate, rebuild, true)->Apply(vertexCounts);
BENCHMARK_CAPTURE(triangulate, reuse, false)->Apply(vertexCounts);

// A mixer blending five grids by aliased weights; every iteration changes the first weight.
void mixFive(benchmark::State& state) {
    pluginScene();
    const int n = static_cast<int>(state.range(0));
    MFnDependencyNode fn;
    const MObject mixer = fn.create("wfMeshMixer", "mixer1");
    std::string script;
    for (int i = 1; i <= 5; ++i) {
        const std::string number = std::to_string(i);
        const MObject shape = fn.create("mesh", ("sourceShape" + number).c_str());
        // The five grids share one topology and differ in height, by lifts of 0.1 to 0.5.
        MFnDependencyNode(shape).findPlug("inMesh", true).setValue(quadGrid(n, 0.1 * i));
        wfhost::connectPlugs(MFnDependencyNode(shape).findPlug("outMesh", true),
                             MFnDependencyNode(mixer).findPlug(("inMesh" + number).c_str(), true));
        // Adds a numbered attribute and then gives it the weight alias; the attribute has to exist
        // before it can be aliased. For i = 2 this makes mixer1.blend2 with default 2 and the
        // alias weight2.
        script += "addAttr -ln \"blend" + number + "\" -at double -dv " + number +
                  " mixer1; aliasAttr \"weight" + number + "\" \"mixer1.blend" + number + "\";";
    }
    MGlobal::executeCommand(script.c_str());
    // Can be looked up only after the script has run, since the script creates the attribute.
    MPlug weight = MFnDependencyNode(mixer).findPlug("blend1", true);
    const MPlug output = MFnDependencyNode(mixer).findPlug("outMesh", true);
    int frame = 0;
    for (auto _ : state) {
        // Alternates between 2 and 1. The first pass sets 2, which differs from the default of 1,
        // so even that pass changes the blend; the other four weights keep their defaults of 2 to
        // 5.
        weight.setValue(1.0 + (frame ^= 1));
        benchmark::DoNotOptimize(output.asMObject());
    }
    // Counts the vertices of one grid, although each pass blends five of them.
    state.counters["vertices"] = (n + 1.0) * (n + 1.0);
}
BENCHMARK(mixFive)->Apply(vertexCounts);

} // namespace
