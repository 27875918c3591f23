#pragma once

#include "nodes/constraints/InputBoundLocator.h"

// One spring of the simulation, between two ends that are each a vertex of a cloth mesh or the locator's own
// position (the anchor). It offers the anchor and the spring's current length; the solver node reads its
// settings by name.
class wfSpring : public InputBoundLocator {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject inputMatrix;
    static MObject anchorPosition;
    static MObject currentLength;
    static MObject originalLength;
    static MObject inMesh1;
    static MObject inMesh2;
    static MObject vertexIndex1;
    static MObject vertexIndex2;
    static MObject restLength;
    static MObject breakLength;
    static MObject stretchStiffness;
    static MObject compressionStiffness;
    static MObject damping;
    static MObject active;
    static MObject spring;
};
