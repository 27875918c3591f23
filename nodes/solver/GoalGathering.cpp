// Turns the goal nodes wired to the cloths into the solver's goal list.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/PlugReading.h"

#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>

#include <optional>

// Builds one record per usable goal connection and hands the solver the whole list at once. The
// list is passed even when empty, so goals that were disconnected since the last call disappear
// from the solver.
void wfSolver::gatherGoals(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    std::vector<GoalInput> list;
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MPlug goals = namedPlug(cloth, "goal");
        if (goals.isNull()) {
            return;
        }
        for (unsigned i = 0; i < goals.numConnectedElements(); ++i) {
            // An element without a source holds no goal; the cloth's later goals still count.
            const MObject node = sourceNodeOf(goals.connectionByPhysicalIndex(i));
            if (node.isNull()) {
                continue;
            }
            const std::optional<bool> active = readBool(node, "active", context);
            const std::optional<double> strength = readDouble(node, "strength", context);
            const std::optional<double> damping = readDouble(node, "damping", context);
            const std::optional<double> forceLimit = readDouble(node, "forceLimit", context);
            const std::optional<int> method = readInt(node, "attractionMethod", context);
            const std::optional<bool> enableForceLimit = readBool(node, "enableForceLimit", context);
            // These six values have no fallback: if one cannot be read, the goal is dropped
            // entirely, while the maps further down may be missing.
            if (!active || !strength || !damping || !forceLimit || !method || !enableForceLimit) {
                continue;
            }
            GoalInput record;
            record.active = *active;
            record.strength = *strength;
            record.damping = *damping;
            record.forceLimit = *forceLimit;
            record.attractionMethod = static_cast<std::int16_t>(*method);
            record.enableForceLimit = *enableForceLimit;
            MPointArray points;
            const MPlug goalMesh = namedPlug(node, "outputGoalMesh");
            MStatus status;
            // A missing plug or an unreadable mesh makes the status fail and leaves the points
            // empty. The goal then goes through the vertex count check below like any mesh of the
            // wrong size.
            const MFnMesh mesh(goalMesh.isNull() ? MObject() : goalMesh.asMObject(context), &status);
            if (status) {
                mesh.getPoints(points, MSpace::kWorld);
            }
            record.goalPositions = makeVectorFromPointArray(points);
            // A goal mesh that is not the cloth's stays in the list, switched off.
            if (points.length() != static_cast<unsigned>(entry.vertexCount)) {
                record.active = false;
            }
            // Goal positions are numbered from the cloth's own first vertex, and this offset
            // places them in the merged mesh: with an offset of 300, position 5 belongs to merged
            // vertex 305.
            record.firstVertex = entry.vertexOffset;
            // A map that cannot be read becomes an empty vector, and the goal is kept with its
            // plain strength, damping and force limit.
            record.strengthMap = makeVectorFromDoubleArray(
                readDoubleArray(node, "strengthMap", context).value_or(MDoubleArray()));
            record.dampingMap = makeVectorFromDoubleArray(
                readDoubleArray(node, "dampingMap", context).value_or(MDoubleArray()));
            record.forceLimitMap = makeVectorFromDoubleArray(
                readDoubleArray(node, "forceLimitMap", context).value_or(MDoubleArray()));
            list.push_back(std::move(record));
        }
    });
    solverApi->setGoals(list);
}
