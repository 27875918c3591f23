/*
 * Gives access to a direction manipulator through a handle. The manipulator node stores just two
 * indices; the start point and direction themselves live in the owning container's `values`, so
 * reads and writes here act on the same numbers that the container's conversion callbacks and
 * drawing use. Each call looks the node up again from the handle and fails if it does not lead to
 * an owned manipulator.
 */
#include <maya/MFnDirectionManip.h>

#include "graph/Node.h"
#include "manip/ManipState.h"
#include "values/StatusOut.h"

using wfhost::DirectionManipNode;
using wfhost::setStatus;

namespace {

// Returns null for a handle that is not a node, a node of another kind, or a manipulator whose
// `owner` is not set yet. The last test lets the other methods follow `owner` without checking it.
DirectionManipNode* manipOf(const MObject& object) {
    const auto* node = wfhost::objectAs<wfhost::Node>(object);
    auto* manip = node != nullptr ? dynamic_cast<DirectionManipNode*>(node->user()) : nullptr;
    return manip != nullptr && manip->owner != nullptr ? manip : nullptr;
}

} // namespace

MFnDirectionManip::MFnDirectionManip(const MObject& manip, MStatus* status) {
    setStatus(status, setObject(manip));
}

MFnDirectionManip::MFnDirectionManip(const MDagPath& manip, MStatus* status) {
    setStatus(status, setObject(manip.node()));
}

MStatus MFnDirectionManip::setObject(const MObject& object) {
    // A rejected object also clears the handle held before, so after a failure the function set is
    // empty and not still attached to the previous manipulator.
    object_ = manipOf(object) != nullptr ? object : MObject();
    return object_.isNull() ? MS::kInvalidParameter : MS::kSuccess;
}

// The 0 returned on failure is also the real start index of a container's first manipulator, so
// only the status tells the two apart.
unsigned MFnDirectionManip::startPointIndex(MStatus* status) const {
    const auto* manip = manipOf(object_);
    setStatus(status, manip != nullptr ? MS::kSuccess : MS::kFailure);
    return manip != nullptr ? manip->startIndex : 0;
}

unsigned MFnDirectionManip::directionIndex(MStatus* status) const {
    const auto* manip = manipOf(object_);
    setStatus(status, manip != nullptr ? MS::kSuccess : MS::kFailure);
    return manip != nullptr ? manip->directionIndex : 0;
}

MStatus MFnDirectionManip::setStartPoint(const MPoint& point) {
    auto* manip = manipOf(object_);
    if (manip == nullptr) {
        return MS::kFailure;
    }
    // cartesianize changes the point in place, hence the copy. It divides by w, so (2, 4, 6, 2) is
    // stored as (1, 2, 3); the vector has no w to keep.
    MPoint cartesian = point;
    manip->owner->values[manip->startIndex] = MVector(cartesian.cartesianize());
    return MS::kSuccess;
}

MStatus MFnDirectionManip::setDirection(const MVector& direction) {
    auto* manip = manipOf(object_);
    if (manip == nullptr) {
        return MS::kFailure;
    }
    // Only the stored value changes: no conversion callback runs and no plug is written, unlike in
    // ManipSession::drag. The vector is kept at the length given.
    manip->owner->values[manip->directionIndex] = direction;
    return MS::kSuccess;
}

MPoint MFnDirectionManip::startPoint(MStatus* status) const {
    const auto* manip = manipOf(object_);
    setStatus(status, manip != nullptr ? MS::kSuccess : MS::kFailure);
    return manip != nullptr ? MPoint(manip->owner->values[manip->startIndex]) : MPoint();
}

MVector MFnDirectionManip::direction(MStatus* status) const {
    const auto* manip = manipOf(object_);
    setStatus(status, manip != nullptr ? MS::kSuccess : MS::kFailure);
    return manip != nullptr ? manip->owner->values[manip->directionIndex] : MVector();
}

MString MFnDirectionManip::name(MStatus* status) const {
    const auto* manip = manipOf(object_);
    setStatus(status, manip != nullptr ? MS::kSuccess : MS::kFailure);
    return manip != nullptr ? MString(manip->name) : MString();
}
