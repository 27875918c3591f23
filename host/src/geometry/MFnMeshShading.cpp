/*
 * Reads and writes the UVs and vertex colours of the mesh that a function set is attached to. Most
 * reads run in withMesh, which hands a MeshSource to a lambda and gives back a status, whereas
 * edits go through editableData and then editable(), so they need mesh data that holds a mesh. The
 * UV set and the colour set have one fixed name each, and the methods that take a set name refuse
 * a different one with kInvalidParameter. assignUVs and setVertexColors check their arguments
 * before they ask for the editable mesh.
 */
#include <maya/MFnMesh.h>

#include "geometry/GeometryObjects.h"
#include "geometry/WithMesh.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::MeshDataObject;
using wfhost::MeshSource;
using wfhost::PolyMesh;
using wfhost::setStatus;
using wfhost::withMesh;

namespace {

const char* const kUVSetName = "map1";
const char* const kColorSetName = "colorSet1";

// A null or empty name stands for the default set, so it passes just as the exact name does:
// against "map1", an empty string passes and "map2" does not.
bool isSet(const MString* name, const char* only) {
    return name == nullptr || name->length() == 0 || *name == only;
}

// The mesh data that an edit applies to; null when the function set is not on mesh data with a mesh.
MeshDataObject* editableData(const MObject& object) {
    auto* data = wfhost::objectAs<MeshDataObject>(object);
    return data != nullptr && data->geometry() != nullptr ? data : nullptr;
}

// decay_t strips the reference that operator[] may give, so the vector holds plain elements.
template <typename Array>
std::vector<typename std::decay_t<decltype(std::declval<Array>()[0])>> toVector(const Array& array) {
    return {array.begin(), array.end()};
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

// The name comes back even when nothing is attached, so a caller has to look at the status to tell
// the two cases apart.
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

// A wrong set name is reported as kInvalidParameter even when there is no mesh to edit. Past that,
// a missing mesh and arrays that PolyMesh::setUVs turns down both end as kFailure; the && keeps
// editable() from being reached through a null pointer.
MStatus MFnMesh::setUVs(const MFloatArray& uArray, const MFloatArray& vArray, const MString* uvSet) {
    MeshDataObject* data = editableData(object_);
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    return data != nullptr && data->editable()->setUVs(toVector(uArray), toVector(vArray)) ? MS::kSuccess
                                                                                           : MS::kFailure;
}

MStatus MFnMesh::assignUVs(const MIntArray& uvCounts, const MIntArray& uvIds, const MString* uvSet) {
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    MeshDataObject* data = editableData(object_);
    if (data == nullptr) {
        return MS::kFailure;
    }
    // Converted once, because the same vectors serve the check and the edit.
    const std::vector<int> counts = toVector(uvCounts);
    const std::vector<int> ids = toVector(uvIds);
    // Checked before editing, so that a refused assignment does not unshare the mesh.
    if (!data->geometry()->uvAssignmentFits(counts, ids)) {
        return MS::kFailure;
    }
    // No result is looked at here, since uvAssignmentFits has already accepted these same vectors.
    data->editable()->assignUVs(counts, ids);
    return MS::kSuccess;
}

MStatus MFnMesh::getAssignedUVs(MIntArray& uvCounts, MIntArray& uvIds, const MString* uvSet) const {
    if (!isSet(uvSet, kUVSetName)) {
        return MS::kInvalidParameter;
    }
    return withMesh(object_, [&](const MeshSource& source) {
        std::vector<int> counts;
        std::vector<int> ids;
        source.mesh->getAssignedUVs(counts, ids);
        uvCounts = MIntArray(counts.data(), static_cast<unsigned>(counts.size()));
        uvIds = MIntArray(ids.data(), static_cast<unsigned>(ids.size()));
        return MStatus(MS::kSuccess);
    });
}

// An empty name has two meanings: with kSuccess the mesh has no colour set, with kFailure there is
// no mesh. valid() is tested first because source.mesh is dereferenced after it.
MString MFnMesh::currentColorSetName(MStatus* status) const {
    const auto source = wfhost::meshSource(object_);
    const bool exists = source.valid() && source.mesh->hasColorSet;
    setStatus(status, source.valid() ? MS::kSuccess : MS::kFailure);
    return exists ? MString(kColorSetName) : MString();
}

// The two arrays are paired by position: colors[i] goes to vertex vertexList[i]. Vertices that are
// not listed are not visited, and one listed twice is set twice, in list order. The modifier and
// the colour representation are ignored.
MStatus MFnMesh::setVertexColors(const MColorArray& colors, const MIntArray& vertexList, MDGModifier*,
                                 MColorRepresentation) {
    MeshDataObject* data = editableData(object_);
    if (data == nullptr) {
        return MS::kFailure;
    }
    const int vertexCount = data->geometry()->numVertices();
    // The whole list is checked before the first colour is written, so a bad id cannot leave a
    // half-applied edit. On a mesh of 8 vertices, ids 0 to 7 pass, while a single 8 or -1 refuses
    // the call.
    if (colors.length() != vertexList.length() ||
        std::any_of(vertexList.begin(), vertexList.end(),
                    [&](int vertex) { return vertex < 0 || vertex >= vertexCount; })) {
        return MS::kInvalidParameter;
    }
    PolyMesh* mesh = data->editable();
    for (unsigned i = 0; i < vertexList.length(); ++i) {
        mesh->setVertexColor(vertexList[i], colors[i]);
    }
    return MS::kSuccess;
}

// The result has one entry per vertex in id order, so colors[v] belongs to vertex v. It is cleared
// first, which leaves it empty when the name is refused or the mesh has no colour set.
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
        // Vertices without a colour still need an entry to keep the indices aligned; without a
        // default from the caller they get -1 in all four channels.
        const MColor unset =
            defaultUnsetColor != nullptr ? *defaultUnsetColor : MColor(-1.0f, -1.0f, -1.0f, -1.0f);
        for (int vertex = 0; vertex < mesh.numVertices(); ++vertex) {
            colors.append(mesh.vertexHasColor[vertex] ? mesh.vertexColors[vertex] : unset);
        }
        return MStatus(MS::kSuccess);
    });
}
