// The two direction manipulator types: which plug each drives and the label it shows.
#include "nodes/constraints/wfDirectionManip.h"

namespace {

// Supplies the two concrete direction manipulators, which differ in the style handed to
// DirectionManipContainer and in the callback they return to it. Each callback ignores its index
// and passes on draggedDirectionValue() from the shared base.
const weftrix::DirectionManipStyle kPlaneNormal{weftrix::DirectionKind::Plane, "planeNormal",
                                                "Plane Normal Direction"};
const weftrix::DirectionManipStyle kLineDirection{weftrix::DirectionKind::Line, "lineDirection",
                                                  "Line Direction"};

} // namespace

const MTypeId wfDirectionManip_PlaneNormal::id(0xF0024);
const MTypeId wfDirectionManip_LineDirection::id(0xF0025);

void* wfDirectionManip_PlaneNormal::creator() {
    return new wfDirectionManip_PlaneNormal();
}

MStatus wfDirectionManip_PlaneNormal::initialize() {
    return MPxManipContainer::initialize();
}

wfDirectionManip_PlaneNormal::wfDirectionManip_PlaneNormal() : DirectionManipContainer(kPlaneNormal) {}

MManipData wfDirectionManip_PlaneNormal::planeNormalCallback(unsigned) {
    return draggedDirectionValue();
}

MPxManipContainer::manipToPlugConversionCallback wfDirectionManip_PlaneNormal::directionPlugCallback() const {
    // The cast turns a pointer to a member of this class into one typed for the base container.
    // That is valid only when it is called on an object of this class, which is why each
    // manipulator overrides this method and returns its own callback.
    return static_cast<manipToPlugConversionCallback>(&wfDirectionManip_PlaneNormal::planeNormalCallback);
}

void* wfDirectionManip_LineDirection::creator() {
    return new wfDirectionManip_LineDirection();
}

wfDirectionManip_LineDirection::wfDirectionManip_LineDirection() : DirectionManipContainer(kLineDirection) {}

MManipData wfDirectionManip_LineDirection::lineDirectionCallback(unsigned) {
    return draggedDirectionValue();
}

MPxManipContainer::manipToPlugConversionCallback
wfDirectionManip_LineDirection::directionPlugCallback() const {
    return static_cast<manipToPlugConversionCallback>(&wfDirectionManip_LineDirection::lineDirectionCallback);
}
