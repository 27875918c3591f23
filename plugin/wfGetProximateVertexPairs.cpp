// The command that finds proximate vertex pairs among the selected meshes.
#include "plugin/wfGetProximateVertexPairs.h"

#include "plugin/FindProximatePairs.h"

#include <maya/MDagPath.h>
#include <maya/MFn.h>
#include <maya/MGlobal.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MItMeshVertex.h>
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

struct SearchOptions {
    double distance = 1e-6;
    bool boundaryOnly = false;
    bool acrossMeshesOnly = false;
};

// The flags' values; nothing when a flag's value cannot be read as its kind.
std::optional<SearchOptions> searchOptionsOf(const MArgList& arguments) {
    SearchOptions options;
    for (unsigned i = 0; i < arguments.length(); ++i) {
        MStatus status;
        const MString flag = arguments.asString(i, &status);
        if (!status || i + 1 == arguments.length()) {
            continue;
        }
        if (flag == "-t") {
            options.distance = arguments.asDouble(++i, &status);
        } else if (flag == "-b") {
            options.boundaryOnly = arguments.asBool(++i, &status);
        } else if (flag == "-s") {
            options.acrossMeshesOnly = arguments.asBool(++i, &status);
        }
        if (!status) {
            return std::nullopt;
        }
    }
    return options;
}

// Every selected mesh, whole, in selection order: its vertices' world positions, the first three corners
// of each polygon, the candidate flags and the mesh ordinals, numbered across the meshes.
struct SelectedMeshes {
    std::vector<double> points;
    std::vector<int> triangles;
    std::vector<int> candidates;
    std::vector<int> groups;
    std::vector<MString> names;
    // The global number of each mesh's first vertex, ascending.
    std::vector<int> offsets;

    void add(const MDagPath& mesh, bool boundaryOnly) {
        const int offset = static_cast<int>(groups.size());
        const int group = static_cast<int>(names.size());
        for (MItMeshVertex vertex(mesh); !vertex.isDone(); vertex.next()) {
            const MPoint p = vertex.position(MSpace::kWorld);
            points.insert(points.end(), {p.x, p.y, p.z});
            candidates.push_back(!boundaryOnly || vertex.onBoundary() ? 1 : 0);
            groups.push_back(group);
        }
        for (MItMeshPolygon polygon(mesh); !polygon.isDone(); polygon.next()) {
            for (int corner = 0; corner < 3; ++corner) {
                triangles.push_back(offset + polygon.vertexIndex(corner));
            }
        }
        names.push_back(mesh.fullPathName());
        offsets.push_back(offset);
    }

    // "|group|shape.vtx[i]" for a global vertex number.
    MString vertexName(int vertex) const {
        const auto mesh = static_cast<std::size_t>(std::upper_bound(offsets.begin(), offsets.end(), vertex) -
                                                   offsets.begin() - 1);
        MString name = names[mesh];
        name += ".vtx[";
        name += vertex - offsets[mesh];
        name += "]";
        return name;
    }
};

// A mesh selected twice (through its transform and its shape, say) is gathered once, so that no vertex
// pairs with itself.
SelectedMeshes gatherSelectedMeshes(bool boundaryOnly) {
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    SelectedMeshes meshes;
    std::set<std::string> gathered;
    for (MItSelectionList item(selection); !item.isDone(); item.next()) {
        MDagPath path;
        if (item.getDagPath(path) && path.extendToShape() && path.apiType() == MFn::kMesh &&
            gathered.insert(path.fullPathName().str()).second) {
            meshes.add(path, boundaryOnly);
        }
    }
    return meshes;
}

} // namespace

void* wfGetProximateVertexPairs::creator() {
    return new wfGetProximateVertexPairs();
}

MStatus wfGetProximateVertexPairs::doIt(const MArgList& arguments) {
    const std::optional<SearchOptions> options = searchOptionsOf(arguments);
    if (!options) {
        return MS::kFailure;
    }
    const SelectedMeshes meshes = gatherSelectedMeshes(options->boundaryOnly);
    std::vector<int> pairs;
    if (!FindProximatePairs(pairs, options->distance, meshes.points, meshes.triangles, meshes.candidates,
                            meshes.groups, options->acrossMeshesOnly)) {
        return MS::kFailure;
    }
    MStringArray names;
    for (const int vertex : pairs) {
        names.append(meshes.vertexName(vertex));
    }
    setResult(names);
    return MS::kSuccess;
}
