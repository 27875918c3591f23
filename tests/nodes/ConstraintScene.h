/*
 * Moves constraint values between plugs and plain C++ types, so that a test can write an input and
 * compare an output directly. Arrays and matrices travel wrapped in Maya data objects, while a
 * triple goes through the plug's three children one by one. The setters assert that their writes
 * succeed, but a failed assertion ends just the setter, not the calling test.
 */
#pragma once

#include "NodeScene.h"
#include "Translation.h"

#include <maya/MDagPath.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MMatrix.h>
#include <maya/MVectorArray.h>

#include <vector>

// A scene for the constraint nodes, with the plug values they hold: vector arrays, matrices and triples.
class ConstraintScene : public NodeScene {
protected:
    static void setVectors(MPlug plug, const std::vector<MVector>& values) {
        ASSERT_TRUE(plug.setValue(
            MFnVectorArrayData().create(MVectorArray(values.data(), static_cast<unsigned>(values.size())))));
    }
    static std::vector<MVector> vectors(const MPlug& plug, MStatus* status = nullptr) {
        // `status` receives the result of reading the plug, so a caller can get earlier values
        // back together with a failed evaluation.
        const MVectorArray values = MFnVectorArrayData(plug.asMObject(MDGContext::fsNormal, status)).array();
        return std::vector<MVector>(values.begin(), values.end());
    }
    static void setMatrix(MPlug plug, const MMatrix& matrix) {
        ASSERT_TRUE(plug.setValue(MFnMatrixData().create(matrix)));
    }
    static MMatrix matrixOf(const MPlug& plug) { return MFnMatrixData(plug.asMObject()).matrix(); }
    static void setTriple(const MPlug& plug, const MVector& value) {
        for (unsigned i = 0; i < 3; ++i) {
            ASSERT_TRUE(plug.child(i).setValue(value[i]));
        }
    }
    static MVector triple(const MPlug& plug) {
        return {plug.child(0).asDouble(), plug.child(1).asDouble(), plug.child(2).asDouble()};
    }
    static MDagPath pathOf(const MObject& node) {
        MDagPath path;
        MDagPath::getAPathTo(node, path);
        return path;
    }
};
