// The cloth's host-side mesh record: loading, weld pairs, bounds and positions from the solver.
#include "nodes/cloth/ClothMeshRecord.h"

#include "geometry/HostArrayConversions.h"
#include "geometry/MeshGeometryCheck.h"
#include "nodes/cloth/StateSampling.h"

#include <maya/MGlobal.h>

#include <vector>

namespace {

// Loads a structurally checked geometry into host arrays, then moves its points as simulation
// states arrive. Loading has to come first, because it fixes the number of points the setters
// write and derives the compact numbering from the edges. The setters finish with the welds and
// then the box, so that removed vertices already lie on their kept ones when the bounds are
// measured. A negative index is refused before the cast here, which would turn it into a huge
// unsigned number.
bool inRange(int index, unsigned count) {
    return index >= 0 && static_cast<unsigned>(index) < count;
}

} // namespace

bool ClothMeshRecord::loadFromMeshGeometry(const MeshGeometry* geometry) {
    // Every index below is followed without a further check.
    if (geometry == nullptr || checkMeshStructure(*geometry) != MeshStructureFault::kNone) {
        return false;
    }
    mode = geometry->triangleModes.empty() ? 0 : geometry->triangleModes.front();
    vectorToPointArray(geometry->positions, points);
    vectorToIntArray(geometry->triangles, triangles);
    // One count of 3 per triangle, as mesh creation wants a corner count for each polygon: 12
    // corners give four 3s.
    triangleCounts = MIntArray(triangles.length() / 3, 3);
    vectorToIntArray(geometry->polygonVertices, polygonVertices);
    vectorToIntArray(geometry->polygonCounts, polygonCounts);
    vectorToFloatArray(geometry->uCoords, u);
    vectorToFloatArray(geometry->vCoords, v);
    vectorToIntArray(geometry->uvIds, uvIds);
    vectorToIntArray(geometry->uvCounts, uvCounts);
    vectorToIntArray(geometry->weldPairs, welds);
    vectorToIntArray(geometry->trianglePatterns, trianglePattern);
    // Emptied here because a geometry without points skips compactVertices and would otherwise
    // keep the numbering of the mesh before it.
    vertexRemap.clear();
    compactTriangles.clear();
    compactPoints.clear();
    if (points.length() > 0) {
        compactVertices(*geometry);
    }
    return true;
}

// Counts how often each vertex ends an edge, then closes the gaps left by those that end none.
// With five vertices and edges only among 0, 2 and 3, the remap becomes 0, -1, 1, 2, -1 and
// compactPoints gets room for three.
void ClothMeshRecord::compactVertices(const MeshGeometry& geometry) {
    const unsigned vertexCount = points.length();
    std::vector<int> edgeEnds(vertexCount, 0);
    for (const int end : geometry.edges) {
        ++edgeEnds[static_cast<unsigned>(end)];
    }
    vertexRemap.setLength(vertexCount);
    int onNoEdge = 0;
    for (unsigned i = 0; i < vertexCount; ++i) {
        if (edgeEnds[i] == 0) {
            vertexRemap[i] = -1;
            ++onNoEdge;
        } else {
            vertexRemap[i] = static_cast<int>(i) - onNoEdge;
        }
    }
    compactTriangles.setLength(triangles.length());
    for (unsigned i = 0; i < triangles.length(); ++i) {
        compactTriangles[i] = vertexRemap[static_cast<unsigned>(triangles[i])];
    }
    compactPoints.setLength(vertexCount - static_cast<unsigned>(onNoEdge));
}

MBoundingBox ClothMeshRecord::computeBoundingBox() {
    // expand only ever grows a box, so the old extent has to go first.
    bounds.clear();
    for (const MPoint& point : points) {
        bounds.expand(point);
    }
    return bounds;
}

int ClothMeshRecord::resolveWeldedVertex(int vertex) const {
    // The start is rounded down to whole pairs, so five entries are read as the pairs at 2 and 0.
    // With the pairs (5, 2) and (7, 5), vertex 7 becomes 5 and then 2.
    for (unsigned k = welds.length() - welds.length() % 2; k > 0; k -= 2) {
        if (vertex == welds[k - 2]) {
            vertex = welds[k - 1];
        }
    }
    return vertex;
}

void ClothMeshRecord::applyWelds() {
    for (unsigned k = welds.length() - welds.length() % 2; k > 0; k -= 2) {
        points[static_cast<unsigned>(welds[k - 2])] = points[static_cast<unsigned>(welds[k - 1])];
    }
}

void ClothMeshRecord::setPoints(std::span<const double> xyz) {
    const unsigned vertexCount = points.length();
    // Counts whole triples only; values beyond the last point are ignored.
    if (xyz.size() / 3 < vertexCount) {
        return;
    }
    for (unsigned i = vertexCount; i-- > 0;) {
        points[i] = MPoint(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0);
    }
    applyWelds();
    computeBoundingBox();
}

void ClothMeshRecord::setPointsFromSequence(const StateSequence& sequence, double fraction) {
    StateVector sample;
    // The fraction is measured back from the interval's end, so 0.75 samples at 0.25. A failed
    // sampling or a mesh without points ends silently, unlike a short sample.
    if (!sampleStateSequence(sequence, sample, 1.0 - fraction) || points.length() == 0) {
        return;
    }
    if (sample.size() / 3 < points.length()) {
        MGlobal::displayError("Weftrix : number of vertices from solver output and cloth geom mismatched");
        return;
    }
    setPoints(sample);
}

void ClothMeshRecord::setSelectedPointsFromSequence(const StateSequence& sequence, double fraction,
                                                    const MIntArray& vertices) {
    StateVector sample;
    sampleStateSequence(sequence, sample, 1.0 - fraction);
    // The sampling result is not tested, so this length is what bounds the reads: with an empty
    // sample every listed vertex is passed over.
    const unsigned sampled = static_cast<unsigned>(sample.size() / 3);
    for (const int vertex : vertices) {
        if (inRange(vertex, points.length()) && inRange(vertex, sampled)) {
            const auto i = static_cast<std::size_t>(vertex);
            points[static_cast<unsigned>(vertex)] =
                MPoint(sample[3 * i], sample[3 * i + 1], sample[3 * i + 2], 1.0);
        }
    }
    // A listed vertex may be the kept one of a pair whose removed vertex is not listed and has to
    // follow it.
    applyWelds();
    computeBoundingBox();
}
