// Turns the collider meshes wired to the solver node into the solver's collider set and refreshes both
// collision relation tables.
//
// Stages of a gathering, in order:
//   cloth x cloth table   gatherClothCollisionRelations   ClothCollisionRelations.cpp
//   counted colliders     countedColliders                ColliderGathering.cpp
//   rebuild or update     gatherColliders                 ColliderGathering.cpp
//   one record each       colliderRecord                  ColliderRecords.cpp
//   cloth x collider      gatherColliders                 ColliderGathering.cpp
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/ColliderRecords.h"
#include "nodes/solver/CollisionRelationTables.h"
#include "nodes/solver/ReferenceFrame.h"
#include "nodes/solver/RelationPartners.h"

#include <maya/MFnMesh.h>

#include <span>

namespace {

// An element of the `collider` array with a source and a mesh of at least one polygon, its mesh read once.
struct CountedCollider {
    MObject node;
    MObject mesh;
    ColliderTopology topology;
};

std::vector<CountedCollider> countedColliders(const MObject& solverNode, const MDGContext& context) {
    std::vector<CountedCollider> counted;
    const MPlug colliderArray(solverNode, wfSolver::collider);
    // The count is read again after each element: a read may run scene code.
    for (unsigned i = 0; i < colliderArray.numElements(); ++i) {
        const MPlug element = colliderArray.elementByPhysicalIndex(i);
        const MObject node = sourceNodeOf(element);
        MObject mesh;
        if (node.isNull() || !element.getValue(mesh, context) || !mesh.hasFn(MFn::kMeshData)) {
            continue;
        }
        MStatus status;
        const MFnMesh meshFn(mesh, &status);
        const int polygonCount = status ? meshFn.numPolygons() : 0;
        if (polygonCount < 1) {
            continue;
        }
        MIntArray polygonCounts;
        MIntArray polygonVertices;
        meshFn.getVertices(polygonCounts, polygonVertices);
        const ColliderTopology topology{
            polygonCount, meshFn.numEdges(), meshFn.numVertices(),
            connectivityFingerprint(std::span<const int>(polygonCounts.begin(), polygonCounts.end()),
                                    std::span<const int>(polygonVertices.begin(), polygonVertices.end()))};
        counted.push_back({node, mesh, topology});
    }
    return counted;
}

} // namespace

void wfSolver::gatherColliders(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    gatherClothCollisionRelations(context);

    const std::vector<CountedCollider> counted = countedColliders(thisMObject(), context);
    std::vector<ColliderSignatureEntry> signature;
    signature.reserve(counted.size());
    for (const CountedCollider& collider : counted) {
        signature.push_back({collider.node, collider.topology});
    }
    // Colliders that swapped places, or a mesh rebuilt over the same counts, must not move points of the
    // topology built before.
    const bool rebuild = signature != colliderSignature;
    if (rebuild) {
        colliderSignature = std::move(signature);
        solverApi->clearColliders();
    }
    if (counted.empty()) {
        return;
    }

    const ReferenceFrame frame(*this, context);
    std::vector<ColliderInput> records;
    records.reserve(counted.size());
    for (const CountedCollider& collider : counted) {
        records.push_back(colliderRecord(collider.node, collider.mesh, frame, context, rebuild));
    }
    if (rebuild) {
        solverApi->setColliders(records);
    } else {
        solverApi->updateColliders(records);
    }

    // Relations apply in collider order and, per collider, in connection order: the last one for a pair
    // decides. A relation whose other end is another collider, or a cloth of no entry, changes nothing.
    std::vector<RelationLink> links;
    for (std::size_t k = 0; k < counted.size(); ++k) {
        forEachRelationPartner(counted[k].node, context, [&](const MObject& partner, bool collision) {
            if (const SolverClothEntry* entry = entryOf(partner)) {
                links.push_back(
                    {static_cast<int>(entry - clothEntries.data()), static_cast<int>(k), collision});
            }
        });
    }
    solverApi->setSolidCollisionRelations(colliderRelationTable(clothEntries.size(), records.size(), links));
}
