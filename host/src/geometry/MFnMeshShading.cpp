#include <maya/MFnMesh.h>

#include "geometry/GeometryObjects.h"
#include "geometry/WithMesh.h"
#include "values/StatusOut.h"

#include <algorithm>
#include <numeric>

using wfhost::MeshDataObject;
using wfhost::MeshSource;
using wfhost::PolyMesh;
using wfhost::setStatus;
using wfhost::withMesh;

namespace {

const char* const kUVSetName = "map1";
const char* const kColorSetName = "colorSet1";

bool isSet(const MString* name, const char* only) {
    return name == nullptr || name->length() == 0 || *name == only;
}

// The mesh data that an edit applies to; null when the function set is not on mesh data with a mesh.
MeshDataObject* editableData(const MObject& object) {
    auto* data = wfhost::objectAs<MeshDataObject>(object);
    return data != nullptr && data->geometry() != nullptr ? data : nullptr;
}

bool fitsMesh(const PolyMesh& mesh, const MIntArray& uvCounts, const MIntArray& uvIds) {
    if (uvCounts.length() != static_cast<unsigned>(mesh.numPolygons())) {
        return false;
    }
    std::size_t total = 0;
    for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
        const int count = uvCounts[polygon];
        if (count != 0 && count != mesh.polygons.rowSize(polygon)) {
            return false;
        }
        total += static_cast<std::size_t>(count);
    }
    return total == uvIds.length() &&
           std::all_of(uvIds.begin(), uvIds.end(), [&](int id) { return id >= 0 && id < mesh.numUVs(); });
}

} // namespace

int MFnMesh::numUVs(MStatus* status) const {
    int count = 0;
    setStatus(status, withMesh(object_, [&](const MeshSource& source) {
                  count = source.mesh->numUVs();
                  return MStatus(MS::kSuccess);
              }));
    return count;
}

MString MFnMesh::currentUVSetName(MStatus* status) const {
    setStatus(status, object_.isNull() ? MS::kFailure : MS::kSuccess);
    return MString(kUVSetName);
}

MStatus MFnMesh::getUVs(MFloatArray& uArray, MFloatArray& vArray, const MString* uvSet) const {
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    return withMesh(object_, [&](const MeshSource& source) {
        const PolyMesh& mesh = *source.mesh;
        uArray = MFloatArray(mesh.us.data(), static_cast<unsigned>(mesh.us.size()));
        vArray = MFloatArray(mesh.vs.data(), static_cast<unsigned>(mesh.vs.size()));
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnMesh::setUVs(const MFloatArray& uArray, const MFloatArray& vArray, const MString* uvSet) {
    MeshDataObject* data = editableData(object_);
    if (data == nullptr) {
        return MS::kFailure;
    }
    PolyMesh* mesh = data->editable();
    // Fewer UVs than the corners use would leave corners mapped to nothing.
    const int used = std::accumulate(mesh->cornerUVs.begin(), mesh->cornerUVs.end(), -1,
                                     [](int a, int b) { return std::max(a, b); });
    if (!isSet(uvSet, kUVSetName) || uArray.length() != vArray.length() ||
        static_cast<long long>(uArray.length()) <= used) {
        return MS::kInvalidParameter;
    }
    mesh->us.assign(uArray.begin(), uArray.end());
    mesh->vs.assign(vArray.begin(), vArray.end());
    return MS::kSuccess;
}

MStatus MFnMesh::assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds, const MString* uvSet) {
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    MeshDataObject* data = editableData(object_);
    if (data == nullptr || !fitsMesh(*data->geometry(), uvCounts, uvIds)) {
        return MS::kFailure;
    }
    PolyMesh* mesh = data->editable();
    unsigned next = 0;
    for (int polygon = 0; polygon < mesh->numPolygons(); ++polygon) {
        const bool mapped = uvCounts[polygon] != 0;
        mesh->polygonHasUVs[polygon] = mapped;
        for (int corner = mesh->polygons.starts[polygon]; corner < mesh->polygons.starts[polygon + 1];
             ++corner) {
            mesh->cornerUVs[corner] = mapped ? uvIds[next++] : -1;
        }
    }
    return MS::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const {
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    return withMesh(object_, [&](const MeshSource& source) {
        const PolyMesh& mesh = *source.mesh;
        uvCounts.clear();
        uvIds.clear();
        for (int polygon = 0; polygon < mesh.numPolygons(); ++polygon) {
            const bool mapped = mesh.polygonHasUVs[polygon] != 0;
            uvCounts.append(mapped ? mesh.polygons.rowSize(polygon) : 0);
            for (int corner = mesh.polygons.starts[polygon];
                 mapped && corner < mesh.polygons.starts[polygon + 1]; ++corner) {
                uvIds.append(mesh.cornerUVs[corner]);
            }
        }
        return MStatus(MS::kSuccess);
    });
}

MString MFnMesh::currentColorSetName(MStatus* status) const {
    const auto source = wfhost::meshSource(object_);
    const bool exists = source.valid() && source.mesh->hasColorSet;
    setStatus(status, source.valid() ? MS::kSuccess : MS::kFailure);
    return exists ? MString(kColorSetName) : MString();
}

MStatus MFnMesh::setVertexColors(const MColorArray& colors, const MIntArray& vertexList, MDGModifier*,
                                 MColorRepresentation) {
    MeshDataObject* data = editableData(object_);
    if (data == nullptr) {
        return MS::kFailure;
    }
    const int vertexCount = data->geometry()->numVertices();
    if (colors.length() != vertexList.length() ||
        std::any_of(vertexList.begin(), vertexList.end(),
                    [&](int vertex) { return vertex < 0 || vertex >= vertexCount; })) {
        return MS::kInvalidParameter;
    }
    PolyMesh* mesh = data->editable();
    if (!mesh->hasColorSet) {
        mesh->hasColorSet = true;
        mesh->vertexColors.assign(mesh->numVertices(), MColor());
        mesh->vertexHasColor.assign(mesh->numVertices(), 0);
    }
    for (unsigned i = 0; i < vertexList.length(); ++i) {
        mesh->vertexColors[vertexList[i]] = colors[i];
        mesh->vertexHasColor[vertexList[i]] = 1;
    }
    return MS::kSuccess;
}

MStatus MFnMesh::getVertexColors(MColorArray& colors, const MString* colorSet,
                                 const MColor* defaultUnsetColor) const {
    colors.clear();
    if (!isSet(colorSet, kColorSetName)) {
        return MS::kInvalidParameter;
    }
    return withMesh(object_, [&](const MeshSource& source) {
        const PolyMesh& mesh = *source.mesh;
        if (!mesh.hasColorSet) {
            return MStatus(MS::kFailure);
        }
        const MColor unset =
            defaultUnsetColor != nullptr ? *defaultUnsetColor : MColor(-1.0f, -1.0f, -1.0f, -1.0f);
        for (int vertex = 0; vertex < mesh.numVertices(); ++vertex) {
            colors.append(mesh.vertexHasColor[vertex] ? mesh.vertexColors[vertex] : unset);
        }
        return MStatus(MS::kSuccess);
    });
}
