#pragma once

#include <maya/MPxGeometryIterator.h>

// The iterator of wfMeshData: it visits no point, so the host's point tools find nothing to move.
class wfMeshGeomIterator : public MPxGeometryIterator {
public:
    wfMeshGeomIterator(void* geometry, MObjectArray& components);
    wfMeshGeomIterator(void* geometry, MObject& component);

    MStatus reset() override;
    MPoint point() const override;
    void setPoint(const MPoint& point) const override;
};
