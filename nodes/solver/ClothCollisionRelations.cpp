// Builds the cloth x cloth relation table from the cloths' switches, the relation nodes between cloths and
// the hold of supplied cloths.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/CollisionRelationTables.h"
#include "nodes/solver/PlugReading.h"
#include "nodes/solver/RelationPartners.h"

void wfSolver::gatherClothCollisionRelations(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    const auto rowOf = [this](const SolverClothEntry& entry) {
        return static_cast<int>(&entry - clothEntries.data());
    };
    std::vector<RelationLink> links;
    forEachActiveCloth(*this, context, [&](const ActiveCloth& cloth) {
        SolverClothEntry* entry = entryOf(cloth.node);
        if (entry == nullptr) {
            return;
        }
        // The switches are the user's settings of now, whatever time the gathering stands at; a cloth not
        // visited keeps those of its last visit.
        entry->intraClothCollision = readBool(cloth.node, "intraClothCollision", MDGContext::fsNormal)
                                         .value_or(entry->intraClothCollision);
        entry->interClothCollision = readBool(cloth.node, "interClothCollision", MDGContext::fsNormal)
                                         .value_or(entry->interClothCollision);
        forEachRelationPartner(cloth.node, context, [&](const MObject& partner, bool collision) {
            if (const SolverClothEntry* other = entryOf(partner)) {
                links.push_back({rowOf(*entry), rowOf(*other), collision});
            }
        });
    });
    std::vector<ClothCollisionSwitches> switches;
    switches.reserve(clothEntries.size());
    for (const SolverClothEntry& entry : clothEntries) {
        switches.push_back({entry.intraClothCollision, entry.interClothCollision, entry.updated});
    }
    // Gatherings at other times (the previous frame) leave held cloths free to collide; the sub-frames of a
    // partially supplied frame keep them apart, as they hold them.
    const bool separateHeld = (context.isNormal() || holdAtSubframes) && holdSupplied;
    solverApi->setClothCollisionRelations(clothRelationTable(switches, links, separateHeld));
}
