#pragma once

#include <maya/MPoint.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>

// A test node type, "testMovingMesh", linked into the test program: "outMesh" is one polygon whose corners
// move at a steady velocity with "time". From "growFrame" on it has one corner more; from "interruptFrame"
// on, evaluating it requests an interrupt, as a user would in the middle of a long computation.
class MovingMesh : public MPxNode {
public:
    static constexpr int kCorners = 4;
    // Corner i at time t (in frames) of a mesh with `corners` corners.
    static MPoint corner(int i, int corners, double t);

    static void* creator() { return new MovingMesh; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject time;
    static MObject growFrame;
    static MObject interruptFrame;
    static MObject outMesh;
};

// Loads the linked plug-in that holds the node type, once.
void loadMovingMeshType();
