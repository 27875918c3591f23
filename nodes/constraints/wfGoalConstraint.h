#pragma once

#include <maya/MPxLocatorNode.h>

// Pulls a whole cloth towards the shape of a goal mesh with the same vertices: vertex i of the cloth
// towards vertex i of the goal. The node checks the goal against the cloth, keeps the per-vertex maps at
// the cloth's vertex count, outputs the goal mesh moved by `inputMatrix` and carries the settings that the
// solver node reads.
class wfGoalConstraint : public MPxLocatorNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    void draw(M3dView& view, const MDagPath& path, M3dView::DisplayStyle style,
              M3dView::DisplayStatus status) override;
    bool isBounded() const override { return false; }

    static MObject active;
    static MObject goal;
    static MObject inputGoalMesh;
    static MObject inputMatrix;
    static MObject clothMesh;
    static MObject outputGoalMesh;
    static MObject matchingMethod;
    static MObject attractionMethod;
    static MObject strength;
    static MObject strengthMap;
    static MObject damping;
    static MObject dampingMap;
    static MObject enableForceLimit;
    static MObject forceLimit;
    static MObject forceLimitMap;
};
