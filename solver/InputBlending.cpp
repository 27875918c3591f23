/*
 * Builds the record that applies at a fraction of the frame from its start and end copies. Each
 * record overload copies the end record, then overwrites the switches and the numbers that can be
 * blended, so a field it does not mention keeps its end value. Scalars go through blendValue, and
 * arrays through blendVectors, which calls it per element.
 */
#include "solver/InputBlending.h"

namespace {

// Element by element over the end vector when both have its length; otherwise the end vector.
std::vector<double> blendVectors(const std::vector<double>& start, const std::vector<double>& end, double f) {
    // Without a one-to-one match there is nothing to blend, so the end values apply at once, at
    // any fraction.
    if (start.size() != end.size()) {
        return end;
    }
    std::vector<double> blended(end.size());
    for (std::size_t i = 0; i < end.size(); ++i) {
        blended[i] = blendValue(start[i], end[i], f);
    }
    return blended;
}

} // namespace

// For start 2, end 6 and f 0.25 this gives 1.5 + 1.5 = 3. The fraction is not clamped.
double blendValue(double start, double end, double f) {
    return start * (1.0 - f) + end * f;
}

ConstraintInput blendRecords(const ConstraintInput& start, const ConstraintInput& end, double f) {
    ConstraintInput blended = end;
    // Active at both ends is required, so a record switched on or off within the frame is inactive
    // in the blend.
    blended.active = start.active && end.active;
    // Only the number of vertices is compared, and targets are paired by position, so both records
    // need the same vertex order. If the numbers differ, the end targets copied above stay.
    if (start.vertexIndices.size() == end.vertexIndices.size()) {
        blended.targets = blendVectors(start.targets, end.targets, f);
    }
    // The end record decides whether the constraint is soft; for a hard one, stiffness and damping
    // stay as the end record has them.
    if (end.soft) {
        blended.stiffness = blendValue(start.stiffness, end.stiffness, f);
        blended.damping = blendValue(start.damping, end.damping, f);
    }
    return blended;
}

SpringInput blendRecords(const SpringInput& start, const SpringInput& end, double f) {
    SpringInput blended = end;
    blended.active = start.active && end.active;
    blended.stretchStiffness = blendValue(start.stretchStiffness, end.stretchStiffness, f);
    blended.compressionStiffness = blendValue(start.compressionStiffness, end.compressionStiffness, f);
    blended.damping = blendValue(start.damping, end.damping, f);
    blended.restLength = blendValue(start.restLength, end.restLength, f);
    for (int axis = 0; axis < 3; ++axis) {
        blended.anchor[axis] = blendValue(start.anchor[axis], end.anchor[axis], f);
    }
    return blended;
}

AttachSpringInput blendRecords(const AttachSpringInput& start, const AttachSpringInput& end, double f) {
    AttachSpringInput blended = end;
    blended.active = start.active && end.active;
    blended.stiffness = blendValue(start.stiffness, end.stiffness, f);
    blended.damping = blendValue(start.damping, end.damping, f);
    blended.restLength = blendValue(start.restLength, end.restLength, f);
    return blended;
}

GoalInput blendRecords(const GoalInput& start, const GoalInput& end, double f) {
    GoalInput blended = end;
    blended.active = start.active && end.active;
    // A limit enabled at just one end is off in the blend, although forceLimit itself is still
    // blended.
    blended.enableForceLimit = start.enableForceLimit && end.enableForceLimit;
    blended.strength = blendValue(start.strength, end.strength, f);
    blended.damping = blendValue(start.damping, end.damping, f);
    blended.forceLimit = blendValue(start.forceLimit, end.forceLimit, f);
    // Each array falls back on its own: a strength map whose length changed takes its end values
    // while the goal positions still blend.
    blended.goalPositions = blendVectors(start.goalPositions, end.goalPositions, f);
    blended.strengthMap = blendVectors(start.strengthMap, end.strengthMap, f);
    blended.dampingMap = blendVectors(start.dampingMap, end.dampingMap, f);
    blended.forceLimitMap = blendVectors(start.forceLimitMap, end.forceLimitMap, f);
    return blended;
}

RestShapeInput blendRecords(const RestShapeInput& start, const RestShapeInput& end, double f) {
    RestShapeInput blended = end;
    blended.preserveStretch = start.preserveStretch && end.preserveStretch;
    blended.preserveBending = start.preserveBending && end.preserveBending;
    blended.restPositions = blendVectors(start.restPositions, end.restPositions, f);
    return blended;
}
