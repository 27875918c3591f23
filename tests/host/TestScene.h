#pragma once

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <string>

// Loads the test plug-in once and gives every test a new scene and an empty message log.
class TestScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(wfhost::loadPlugin(TEST_PLUGIN_PATH, error)) << error;
    }
    void SetUp() override {
        MTime::setUIUnit(MTime::kFilm);
        MDistance::setUIUnit(MDistance::kCentimeters);
        MAngle::setUIUnit(MAngle::kDegrees);
        wfhost::resetScene();
        wfhost::clearMessages();
        computes(true);
    }

    static MObject create(const char* type, const char* name = "") {
        MFnDependencyNode fn;
        MStatus status;
        MObject node = fn.create(type, name, &status);
        EXPECT_TRUE(status) << type;
        return node;
    }
    static MPlug plug(const MObject& node, const char* attribute) {
        return MFnDependencyNode(node).findPlug(attribute);
    }
    static MStatus run(const std::string& script) { return MGlobal::executeCommand(MString(script.c_str())); }
    // The result of a script that must succeed, as text.
    static std::string text(const std::string& script) {
        MString result;
        EXPECT_TRUE(MGlobal::executeCommand(MString(script.c_str()), result)) << script;
        return result.asChar();
    }
    // The errors the host showed since the test began, one a line.
    static std::string errors() {
        std::string text;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Error) {
                text += message.text + "\n";
            }
        }
        return text;
    }
    // The plug-in's count of computes since the last reset.
    static int computes(bool reset = false) {
        int count = 0;
        EXPECT_TRUE(MGlobal::executeCommand(reset ? "testComputeCount -reset" : "testComputeCount", count));
        return count;
    }
};
