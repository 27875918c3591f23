// Turns the sewn garment into the mesh record: its arrays, and the topology with seam crease angles.
#include "geometry/wfDiscretizer.h"

#include "geometry/TriangleTopology.h"

#include <algorithm>
#include <map>
#include <utility>

void wfDiscretizer::stitchedMeshToMeshGeometry(const wfStitcher& stitcher, MeshGeometry& meshGeometry) {
    meshGeometry.positions = stitcher.points;
    meshGeometry.triangles = stitcher.triangles;
    meshGeometry.weldPairs = stitcher.weldPairs;
    meshGeometry.uCoords = stitcher.u;
    meshGeometry.vCoords = stitcher.v;
    meshGeometry.trianglePatterns = stitcher.trianglePatterns;
    // The crease angle of each pair of triangles facing each other across a seam, in either order; where
    // two seams recorded the same pair, the one sewn first holds.
    std::map<std::pair<int, int>, double> seamAngles;
    for (std::size_t k = 0; k < stitcher.seamValues.size(); ++k)
        seamAngles.emplace(std::minmax(stitcher.seamFacePairs[2 * k], stitcher.seamFacePairs[2 * k + 1]),
                           stitcher.seamValues[k]);
    deriveTriangleTopology(meshGeometry, [&seamAngles](int first, int second) {
        const auto found = seamAngles.find(std::minmax(first, second));
        return found == seamAngles.end() ? 0.0 : found->second;
    });
    // Every triangle rests from its UVs; one mode per triangle keeps the modes in step with the triangles,
    // a degenerate one included.
    meshGeometry.triangleModes.assign(static_cast<std::size_t>(meshGeometry.triangleCount()), 0);
}
