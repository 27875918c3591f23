// A mesh that moves with time, grows a corner or asks for an interrupt at chosen frames: the source of the
// bake command's tests.
#include "MovingMesh.h"

#include <maya/MDataBlock.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MTime.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

// The attribute handles are filled in by initialize() when the type is registered; compute() and
// the tests use them only after that.
MObject MovingMesh::time;
MObject MovingMesh::growFrame;
MObject MovingMesh::interruptFrame;
MObject MovingMesh::outMesh;

namespace {

const MTypeId kMovingMeshId(0x7F3B0);
// 1073741824, a frame far beyond any sensible time that still fits an int, so by default the mesh
// neither grows nor interrupts.
constexpr int kNever = 1 << 30;

MStatus initializeTestTypes(MObject plugin) {
    return MFnPlugin(plugin, "Tests", "1.0", "Any")
        .registerNode("testMovingMesh", kMovingMeshId, MovingMesh::creator, MovingMesh::initialize);
}

MStatus uninitializeTestTypes(MObject plugin) {
    return MFnPlugin(plugin).deregisterNode(kMovingMeshId);
}

} // namespace

// The corners lie evenly on a unit circle whose centre moves by (2, -1, 0.5) per unit of t. Corner
// 1 of 4 at t = 1 has the angle pi / 2 and so lies at (2, 0, 0.5).
MPoint MovingMesh::corner(int i, int corners, double t) {
    const double angle = 2.0 * std::numbers::pi * i / corners;
    return {std::cos(angle) + 2.0 * t, std::sin(angle) - 1.0 * t, 0.5 * t};
}

MStatus MovingMesh::initialize() {
    MFnUnitAttribute unit;
    time = unit.create("time", "tm", MFnUnitAttribute::kTime, 0.0);
    MFnNumericAttribute numeric;
    growFrame = numeric.create("growFrame", "gf", MFnNumericData::kInt, kNever);
    interruptFrame = numeric.create("interruptFrame", "if", MFnNumericData::kInt, kNever);
    MFnTypedAttribute typed;
    outMesh = typed.create("outMesh", "om", MFnData::kMesh);
    // The mesh is always computed, so it can be neither set from outside nor saved.
    typed.setWritable(false);
    typed.setStorable(false);
    for (const MObject* attribute : {&time, &growFrame, &interruptFrame, &outMesh}) {
        addAttribute(*attribute);
    }
    // Without these links a change of time would leave the old mesh in place. They come after the
    // loop above because both attributes must already belong to the type.
    for (const MObject* cause : {&time, &growFrame, &interruptFrame}) {
        attributeAffects(*cause, outMesh);
    }
    return MS::kSuccess;
}

MStatus MovingMesh::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outMesh) {
        return MS::kUnknownParameter;
    }
    const double t = block.inputValue(time).asTime().value();
    // Only asks for the interrupt: the evaluation goes on and still delivers a complete mesh, and
    // stopping is up to the caller.
    if (t >= block.inputValue(interruptFrame).asInt()) {
        wfhost::requestInterrupt();
    }
    // With growFrame at 10, t = 9 gives four corners and t = 10 gives five. The new count also
    // changes the angle between corners, so the existing ones shift too.
    const int corners = kCorners + (t >= block.inputValue(growFrame).asInt() ? 1 : 0);
    MPointArray points;
    MIntArray connects;
    for (int i = 0; i < corners; ++i) {
        points.append(corner(i, corners, t));
        connects.append(i);
    }
    MIntArray counts;
    // One entry, as there is a single polygon that uses the points in order.
    counts.append(corners);
    MObject data = MFnMeshData().create();
    // Passing the data object as the parent puts the mesh into the data instead of creating a
    // shape in the scene.
    MFnMesh().create(corners, 1, points, counts, connects, data);
    block.outputValue(outMesh).set(data);
    block.setClean(plug);
    return MS::kSuccess;
}

void loadMovingMeshType() {
    std::string error;
    // Loading is skipped when the plug-in is already there, so each test may call this.
    if (!wfhost::isPluginLoaded("movingMeshTypes")) {
        ASSERT_TRUE(
            wfhost::loadLinkedPlugin("movingMeshTypes", initializeTestTypes, uninitializeTestTypes, error))
            << error;
    }
}
