// Turns the constraint nodes wired to the cloths into the solver's constraint list, in merged vertex
// numbers and the reference frame, followed by the hold records the node makes itself.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/IndexWarnings.h"
#include "nodes/solver/PlugReading.h"
#include "nodes/solver/ReferenceFrame.h"
#include "nodes/solver/StateHold.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MVectorArray.h>

#include <cmath>
#include <optional>

namespace {

// One constraint node's values, all read at the same context. Entry k of vertexIndices belongs to
// entry k of outputPositions; the reader does not compare their lengths, so its caller has to.
struct ConstraintPlugs {
    bool active;
    bool enableCollision;
    bool soft;
    double stiffness;
    double damping;
    MMatrix filter;
    MIntArray vertexIndices;
    MVectorArray outputPositions;
};

// The constraint node's plugs, or nothing when one of them is missing or carries no data.
std::optional<ConstraintPlugs> readConstraintPlugs(const MObject& node, const MDGContext& context) {
    const std::optional<bool> active = readBool(node, "active", context);
    const std::optional<bool> enableCollision = readBool(node, "enableCollision", context);
    const std::optional<bool> soft = readBool(node, "soft", context);
    const std::optional<double> stiffness = readDouble(node, "stiffness", context);
    const std::optional<double> damping = readDouble(node, "damping", context);
    const MPlug filterPlug = namedPlug(node, "filterMatrix");
    const std::optional<MIntArray> indices = readIntArray(node, "vertexIndices", context);
    const MPlug positionsPlug = namedPlug(node, "outputPositions");
    if (!active || !enableCollision || !soft || !stiffness || !damping || filterPlug.isNull() || !indices ||
        positionsPlug.isNull()) {
        return std::nullopt;
    }
    MStatus status;
    const MFnVectorArrayData positions(positionsPlug.asMObject(context), &status);
    // A failed attach leaves status failed and skips the read, while a good attach lets array()
    // overwrite status, so the single test below catches both failures.
    const MVectorArray outputPositions = status ? positions.array(&status) : MVectorArray();
    if (!status) {
        return std::nullopt;
    }
    return ConstraintPlugs{*active,  *enableCollision,
                           *soft,    *stiffness,
                           *damping, MFnMatrixData(filterPlug.asMObject(context)).matrix(),
                           *indices, outputPositions};
}

} // namespace

// Builds the whole list before handing it over in one call: first the records of the constraint
// nodes, cloth by cloth, then the holds. The holds come last because they move meshRecord's points
// to stored states and take their targets from there.
void wfSolver::gatherConstraints(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    const ReferenceFrame frame(*this, context);
    const MMatrix toFrame = frame.matrix().inverse();
    std::vector<ConstraintInput> list;
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MPlug constraints = namedPlug(cloth, "constraint");
        if (constraints.isNull()) {
            return;
        }
        // Counting connected elements skips gaps in the array plug, so i is a position among the
        // connections and not a logical index.
        for (unsigned i = 0; i < constraints.numConnectedElements(); ++i) {
            const MObject node = sourceNodeOf(constraints.connectionByPhysicalIndex(i));
            const std::optional<ConstraintPlugs> plugs =
                node.isNull() ? std::nullopt : readConstraintPlugs(node, context);
            // Indices and positions are paired by position, so a record with unequal lengths is
            // dropped whole: there is no telling which target belongs to which vertex.
            if (!plugs || plugs->vertexIndices.length() != plugs->outputPositions.length()) {
                continue;
            }
            ConstraintInput record;
            record.active = plugs->active;
            record.enableCollision = plugs->enableCollision;
            record.soft = plugs->soft;
            record.stiffness = plugs->stiffness;
            record.damping = plugs->damping;
            // The kind follows from the node's type id, not from a plug, so a new constraint node
            // type has to be known to constraintKind.
            record.kind = constraintKind(MFnDependencyNode(node).typeId().id());
            // The filter is a linear map, so it is changed on both sides, unlike a point. Where
            // the frame only rotates, the transpose equals the inverse and this is a plain change
            // of basis; a symmetric filter stays symmetric. Only the upper left 3 x 3 block is
            // kept.
            const MMatrix filter =
                frame.connected() ? toFrame * plugs->filter * toFrame.transpose() : plugs->filter;
            for (int row = 0; row < 3; ++row) {
                for (int column = 0; column < 3; ++column) {
                    record.filter(row, column) = filter[static_cast<unsigned>(row)][column];
                }
            }
            for (unsigned k = 0; k < plugs->vertexIndices.length(); ++k) {
                const int local = plugs->vertexIndices[k];
                // Only the bad entry goes: the record's other entries still hold.
                if (!entry.holdsLocalVertex(local)) {
                    warnIndexOutsideCloth(node, local, cloth, entry.vertexCount);
                    continue;
                }
                const MPoint target = frame.point(MPoint(plugs->outputPositions[k]));
                record.vertexIndices.push_back(entry.vertexOffset + local);
                // Targets lie flat, three numbers per vertex, in step with vertexIndices. A cloth
                // at offset 100 turns local vertex 7 into 107, and if that is the record's third
                // entry its target fills places 6 to 8. Skipping a bad index before both appends
                // keeps the two lists aligned.
                record.targets.insert(record.targets.end(), {target.x, target.y, target.z});
            }
            list.push_back(std::move(record));
        }
    });
    if (partialResimulation) {
        holdUnselected(context, list);
    }
    // The supplied cloths are held where their stored states put them at the gathering's time.
    if ((context.isNormal() || holdAtSubframes) && holdSupplied && suppliedVertices.length() != 0) {
        // The states are read again for this context, and the points must be set before
        // addStateConstraint, which copies its targets from meshRecord.points.
        readClothState(context);
        meshRecord.setPointsFromSequence(subframeStates, 0.0);
        addStateConstraint(suppliedVertices, list, true);
    }
    solverApi->setConstraints(list);
}

void wfSolver::holdUnselected(const MDGContext& context, std::vector<ConstraintInput>& list) {
    MIntArray selected;
    // Without a selection nothing is held, and the function returns before it has read states or
    // moved points.
    if (collectSelectedVertices(selected) == 0) {
        return;
    }
    const double time = context.getTime().value();
    // The fraction counts back from the next whole frame: time 4.25 gives 5 - 4.25 = 0.75, and a
    // whole time gives 0.
    const double fraction = context.isNormal() ? 0.0 : std::ceil(time) - time;
    readClothState(context);
    // Only what the cloths supplied at this time is held, and only those points move: a cloth without a
    // stored state there would otherwise be pinned at the origin.
    meshRecord.setSelectedPointsFromSequence(subframeStates, fraction, suppliedVertices);
    const std::vector<int> selectedList(selected.begin(), selected.end());
    const std::vector<int> supplied(suppliedVertices.begin(), suppliedVertices.end());
    const std::vector<int> held =
        partialHoldVertices(selectedList, supplied, static_cast<int>(meshRecord.points.length()));
    addStateConstraint(MIntArray(held.data(), static_cast<unsigned>(held.size())), list, true);
}

// Appends one hard constraint that pins vertices at the current meshRecord.points. Callers must
// therefore bring the points to the wanted state first. The vertices are merged numbers already,
// and no frame conversion is applied here, unlike for the node targets in gatherConstraints. The
// filter keeps the default of ConstraintInput.
void wfSolver::addStateConstraint(const MIntArray& vertices, std::vector<ConstraintInput>& list,
                                  bool holdListed) const {
    ConstraintInput record;
    record.active = true;
    record.enableCollision = true;
    record.soft = false;
    record.kind = 0;
    record.stiffness = 1.0;
    record.damping = 0.0;
    const std::vector<int> listed(vertices.begin(), vertices.end());
    for (const int v : heldVertices(listed, static_cast<int>(meshRecord.points.length()), holdListed)) {
        const MPoint& point = meshRecord.points[static_cast<unsigned>(v)];
        record.vertexIndices.push_back(v);
        record.targets.insert(record.targets.end(), {point.x, point.y, point.z});
    }
    list.push_back(std::move(record));
}
