#pragma once

#include "../host/MeshFixtures.h"

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <string>

// Loads the plug-in once and gives every test a new scene and an empty message log.
class PluginScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
    }
    void SetUp() override {
        MTime::setUIUnit(MTime::kFilm);
        MDistance::setUIUnit(MDistance::kCentimeters);
        MAngle::setUIUnit(MAngle::kDegrees);
        wfhost::resetScene();
        wfhost::clearMessages();
    }

    static MObject create(const char* type, const char* name = "") {
        MFnDependencyNode fn;
        MStatus status;
        MObject node = fn.create(type, name, &status);
        EXPECT_TRUE(status) << type;
        return node;
    }
    static MPlug plug(const MObject& node, const char* attribute) {
        return MFnDependencyNode(node).findPlug(attribute, true);
    }
    // A mesh shape holding the data, and its transform.
    static MObject meshShape(const MObject& data, const char* name = "sourceShape") {
        const MObject shape = create("mesh", name);
        EXPECT_TRUE(plug(shape, "inMesh").setValue(data));
        return shape;
    }
    // The messages of one kind since the test began, one a line.
    static std::string messages(wfhost::Message::Kind kind) {
        std::string text;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == kind) {
                text += message.text + "\n";
            }
        }
        return text;
    }
};
