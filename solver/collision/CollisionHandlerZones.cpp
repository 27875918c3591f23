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
    for (int v = 0; v < vertexCount; ++v) {
        if (adjacencyLists[v].count() == 0 || zoneVisited[v]) {
            continue;
        }
        // Breadth first from the zone's lowest vertex: the zones come out ordered by their lowest member.
        zones.addMember(v);
        zoneVisited[v] = 1;
        for (std::size_t next = 0; next < zones.openZone().size(); ++next) {
            const IntList& adjacent = adjacencyLists[zones.openZone()[next]];
            for (int k = 0; k < adjacent.count(); ++k) {
                const int w = adjacent.at(k);
                if (!zoneVisited[w]) {
                    zoneVisited[w] = 1;
                    zones.addMember(w);
                }
            }
        }
        zones.closeZone();
        const std::span<const int> zone = zones.zone(zones.count() - 1);
        // A zone with the same members as one of the iteration before has been moved already.
        if (!previousZones.holds(zone)) {
            moveZoneRigidly(zone);
        }
    }
    // Every marked vertex is a zone member: clearing the members clears the marks for the next build.
    for (int z = 0; z < zones.count(); ++z) {
        for (int v : zones.zone(z)) {
            zoneVisited[v] = 0;
        }
    }
}

void CollisionHandler::moveZoneRigidly(std::span<const int> zone) {
    zoneStarts.clear();
    zoneEnds.clear();
    Vector3 heldMotion;
    int heldCount = 0;
    for (int v : zone) {
        zoneStarts.push_back(Vector3::at(startPositions, v));
        zoneEnds.push_back(Vector3::at(endPositions, v));
        if (solver->constraintFlag[v] == kHeldInPlace) {
            heldMotion += zoneEnds.back() - zoneStarts.back();
            ++heldCount;
        }
    }
    // Held members keep their prescribed ends and the rest of the zone follows them as a whole.
    RigidMotion motion;
    if (heldCount > 0) {
        motion.translation = (1.0 / heldCount) * heldMotion;
    } else {
        motion = rigidMotionOf(zoneStarts, zoneEnds);
    }
    for (std::size_t k = 0; k < zone.size(); ++k) {
        const Vector3 moved = motion.apply(zoneStarts[k]);
        // A member on a line or a plane takes only the part of its change along them.
        double change[3] = {moved.x - zoneEnds[k].x, moved.y - zoneEnds[k].y, moved.z - zoneEnds[k].z};
        filterSegment(*solver, zone[k], change);
        double* end = endPositions + 3 * zone[k];
        for (int a = 0; a < 3; ++a) {
            end[a] += change[a];
        }
    }
}
