// Impact zones: where the correction passes do not settle, the cloth-cloth hits over the step link their
// vertices into zones, and every zone not moved before moves as one rigid body.
//
// Stages of one fail-safe iteration (all in this file but the grid, CollisionHandlerGrid.cpp, and the
// phases, CollisionHandlerPasses.cpp):
//   displacements (the pass-0 mean kept)                       takeDisplacements
//   swept boxes of the elements near involved vertices, tables Bound_tri, boxVertices, hash_triangles
//   on iteration 0, no links and no zones yet
//   cloth vertex against cloth triangle, serially, linking     selfVertexTrianglePhase
//   cloth edge boxes and table; edge against edge, linking     boxEdges, hashClothEdges, selfEdgeEdgePhase
//   zones of the links, new ones moved rigidly                 buildImpactZones, moveZoneRigidly
//   ends when the zones repeat those of the iteration before   FailSafeProcedure
#include "solver/collision/CollisionHandler.h"

#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/ConstraintFilter.h"
#include "solver/collision/RigidZoneMotion.h"

namespace {

constexpr std::int8_t kHeldInPlace = 1;

} // namespace

int CollisionHandler::FailSafeProcedure(int iteration) {
    failSafeIteration = iteration;
    involvementCount = 0;
    failSafeMode = true;
    // The zones work on the grid of the step's correction passes and, like their later passes, only near
    // the vertices involved so far.
    passIndex = std::max(passIndex, 1);
    takeDisplacements();
    if (iteration == 0) {
        for (int v = 0; v < vertexCount; ++v) {
            adjacencyLists[v].reset();
        }
        zones.clear();
        previousZones.clear();
    }
    Bound_tri(BoxForm::Swept);
    if (hashSize <= 0 || clothBounds.isDegenerate()) {
        return 0;
    }
    boxVertices(BoxForm::Swept);
    hash_triangles();
    selfVertexTrianglePhase();
    boxEdges(BoxForm::Swept);
    hashClothEdges();
    selfEdgeEdgePhase();
    if (involvementCount > 0) {
        buildImpactZones();
    }
    if (zones == previousZones) {
        involvementCount = 0;
        return 0;
    }
    previousZones = zones;
    return involvementCount;
}

void CollisionHandler::buildImpactZones() {
    zones.clear();
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(vertexCount), 0);
    std::vector<int> zone;
    for (int v = 0; v < vertexCount; ++v) {
        if (adjacencyLists[v].count() == 0 || visited[v]) {
            continue;
        }
        // Breadth first from the zone's lowest vertex: the zones come out ordered by their lowest member.
        zone.assign(1, v);
        visited[v] = 1;
        for (std::size_t next = 0; next < zone.size(); ++next) {
            const IntList& adjacent = adjacencyLists[zone[next]];
            for (int k = 0; k < adjacent.count(); ++k) {
                const int w = adjacent.at(k);
                if (!visited[w]) {
                    visited[w] = 1;
                    zone.push_back(w);
                }
            }
        }
        std::sort(zone.begin(), zone.end());
        // A zone with the same members as one of the iteration before has been moved already.
        const auto earlier =
            std::lower_bound(previousZones.begin(), previousZones.end(), zone,
                             [](const auto& a, const auto& b) { return a.front() < b.front(); });
        if (earlier == previousZones.end() || *earlier != zone) {
            moveZoneRigidly(zone);
        }
        zones.push_back(zone);
    }
}

void CollisionHandler::moveZoneRigidly(const std::vector<int>& zone) {
    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
    Vector3 heldMotion;
    int heldCount = 0;
    for (int v : zone) {
        starts.push_back(Vector3::at(startPositions, v));
        ends.push_back(Vector3::at(endPositions, v));
        if (solver->constraintFlag[v] == kHeldInPlace) {
            heldMotion += ends.back() - starts.back();
            ++heldCount;
        }
    }
    // Held members keep their prescribed ends and the rest of the zone follows them as a whole.
    RigidMotion motion;
    if (heldCount > 0) {
        motion.translation = (1.0 / heldCount) * heldMotion;
    } else {
        motion = rigidMotionOf(starts, ends);
    }
    for (std::size_t k = 0; k < zone.size(); ++k) {
        const Vector3 moved = motion.apply(starts[k]);
        // A member on a line or a plane takes only the part of its change along them.
        double change[3] = {moved.x - ends[k].x, moved.y - ends[k].y, moved.z - ends[k].z};
        filterSegment(*solver, zone[k], change);
        double* end = endPositions + 3 * zone[k];
        for (int a = 0; a < 3; ++a) {
            end[a] += change[a];
        }
    }
}
