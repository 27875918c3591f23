#include "geometry/MeshSource.h"

#include "geometry/GeometryRef.h"

namespace wfhost {

MPoint MeshSource::point(int vertex, MSpace::Space space) const {
    const MPoint& local = mesh->points()[vertex];
    return space == MSpace::kWorld && hasWorld ? local * world : local;
}

std::vector<MPoint> MeshSource::points(MSpace::Space space) const {
    std::vector<MPoint> result = mesh->points();
    if (space == MSpace::kWorld && hasWorld) {
        for (MPoint& point : result) {
            point *= world;
        }
    }
    return result;
}

MeshSource meshSource(const MObject& meshOrData) {
    const GeometryRef ref = geometryRef(meshOrData, MFn::kMesh, "outMesh");
    MeshSource source;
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

std::vector<MPoint> polygonPoints(const PolyMesh& mesh, int polygon, const std::vector<MPoint>& points) {
    const int* corners = mesh.polygons.row(polygon);
    std::vector<MPoint> result(mesh.polygons.rowSize(polygon));
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = points[corners[i]];
    }
    return result;
}

} // namespace wfhost
