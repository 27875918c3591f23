#pragma once

#include "nodes/constraints/DirectionManipContainer.h"

// The manipulator that the host shows for a selected plane constraint: it points the plane's normal.
class wfDirectionManip_PlaneNormal : public DirectionManipContainer {
public:
    static const MTypeId id;
    static void* creator();
    // Shared by both manipulator types.
    static MStatus initialize();

    wfDirectionManip_PlaneNormal();
    MManipData planeNormalCallback(unsigned index);

private:
    manipToPlugConversionCallback directionPlugCallback() const override;
};

// The manipulator that the host shows for a selected line constraint: it points the line's direction.
class wfDirectionManip_LineDirection : public DirectionManipContainer {
public:
    static const MTypeId id;
    static void* creator();

    wfDirectionManip_LineDirection();
    MManipData lineDirectionCallback(unsigned index);

private:
    manipToPlugConversionCallback directionPlugCallback() const override;
};
