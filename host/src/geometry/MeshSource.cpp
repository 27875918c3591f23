/*
 * Resolves an object or path to a shared mesh with an optional world matrix, and reads its points
 * in a chosen space. Stored points are in object space; the matrix is applied only for kWorld with
 * hasWorld set, and every other request returns them unchanged.
 */
#include "geometry/MeshSource.h"

#include "geometry/GeometryRef.h"

#include <algorithm>

namespace wfhost {

MPoint MeshSource::point(int vertex, MSpace::Space space) const {
    const MPoint& local = mesh->points()[vertex];
    return space == MSpace::kWorld && hasWorld ? local * world : local;
}

std::vector<MPoint> MeshSource::points(MSpace::Space space) const {
    std::vector<MPoint> result(mesh->points().size());
    copyPoints(space, result.begin());
    return result;
}

void MeshSource::copyPoints(MSpace::Space space, std::vector<MPoint>::iterator destination) const {
    std::copy(mesh->points().begin(), mesh->points().end(), destination);
    if (space == MSpace::kWorld && hasWorld) {
        for (std::size_t i = 0; i < mesh->points().size(); ++i) {
            destination[i] *= world;
        }
    }
}

MeshSource meshSource(const MObject& meshOrData) {
    const GeometryRef ref = geometryRef(meshOrData, MFn::kMesh, "outMesh");
    MeshSource source;
    // Anything that does not resolve to mesh data leaves the mesh pointer null. The point readers
    // dereference it unchecked, so callers test valid() first.
    if (const auto* data = objectAs<MeshDataObject>(ref.data)) {
        source.mesh = data->shared();
        source.hasWorld = ref.world.has_value();
        source.world = ref.world.value_or(MMatrix::identity);
    }
    return source;
}

MeshSource meshSource(const MDagPath& path) {
    return meshSource(path.node());
}

// `points` is indexed by vertex id, so it must cover the whole mesh, not just this polygon's
// corners.
std::vector<MPoint> polygonPoints(const PolyMesh& mesh, int polygon, const std::vector<MPoint>& points) {
    const int* corners = mesh.polygons.row(polygon);
    std::vector<MPoint> result(mesh.polygons.rowSize(polygon));
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = points[corners[i]];
    }
    return result;
}

} // namespace wfhost
