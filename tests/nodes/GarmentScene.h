#pragma once

#include "../geometry/CurveFixtures.h"

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <wfhost/DrawCapture.h>
#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A new scene with the plug-in loaded for every test, and the pieces of a garment: curve shapes, patterns
// and seams connected by script.
class GarmentScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    }
    void SetUp() override {
        wfhost::resetScene();
        wfhost::clearMessages();
    }

    static void run(const std::string& script) {
        EXPECT_TRUE(MGlobal::executeCommand(MString(script.c_str()))) << script;
    }
    static MObject node(const std::string& type, const std::string& name) {
        MStatus status;
        MObject created = MFnDependencyNode().create(type.c_str(), name.c_str(), &status);
        EXPECT_TRUE(status) << type;
        return created;
    }
    static MPlug plug(const MObject& node, const char* attribute) {
        return MFnDependencyNode(node).findPlug(attribute);
    }
    // A curve shape named `name` through the points.
    static MObject curveShape(const std::string& name, const std::vector<MPoint>& points) {
        const MObject shape = node("nurbsCurve", name);
        EXPECT_TRUE(plug(shape, "create").setValue(polylineCurve(points)));
        return shape;
    }
    // A pattern node whose inputCurve elements at the logical indices are fed by the named curve shapes.
    static MObject pattern(const std::string& name, const std::vector<std::string>& curves,
                           const std::vector<int>& logicalIndices = {}) {
        const MObject created = node("wfPattern", name);
        for (std::size_t k = 0; k < curves.size(); ++k) {
            const int index = logicalIndices.empty() ? static_cast<int>(k) : logicalIndices[k];
            run("connectAttr " + curves[k] + ".worldSpace[0] " + name + ".inputCurve[" +
                std::to_string(index) + "]");
        }
        return created;
    }
    static std::vector<int> intArray(const MObject& data) {
        const MIntArray values = MFnIntArrayData(data).array();
        std::vector<int> copy;
        for (unsigned k = 0; k < values.length(); ++k)
            copy.push_back(values[k]);
        return copy;
    }
    // The lines a locator draws when not selected; the drawing must leave GL as it found it.
    static std::vector<wfhost::DrawnPrimitive> dormantLines(const MObject& locator) {
        MDagPath path;
        MDagPath::getAPathTo(locator, path);
        const wfhost::DrawCapture drawn = wfhost::drawLocator(path, M3dView::kDormant);
        EXPECT_EQ(drawn.glError, 0u);
        EXPECT_TRUE(drawn.attributesBalanced && drawn.beginEndBalanced);
        return drawn.ofKind(wfhost::DrawnPrimitive::Kind::Line);
    }
    // The messages of one kind since the test began, in order.
    static std::vector<std::string> messages(wfhost::Message::Kind kind) {
        std::vector<std::string> texts;
        for (const wfhost::Message& message : wfhost::messages())
            if (message.kind == kind)
                texts.push_back(message.text);
        return texts;
    }
};
