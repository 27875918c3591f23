#pragma once

#include <maya/MDistance.h>
#include <maya/MFnAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// Loads the plug-in (and the host's geometry test plug-in, for its mesh-holding dependency node) once and
// gives every test a new scene in centimetres and film time, with an empty
// message log.
class NodeScene : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        if (!wfhost::isPluginLoaded("weftrix")) {
            ASSERT_TRUE(wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error)) << error;
            ASSERT_TRUE(wfhost::loadPlugin(GEO_TEST_PLUGIN_PATH, error)) << error;
        }
    }
    void SetUp() override {
        MTime::setUIUnit(MTime::kFilm);
        MDistance::setUIUnit(MDistance::kCentimeters);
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
        return MFnDependencyNode(node).findPlug(attribute);
    }
    static MStatus run(const std::string& script) { return MGlobal::executeCommand(MString(script.c_str())); }

    static std::vector<double> doubles(const MPlug& plug) {
        const MDoubleArray values = MFnDoubleArrayData(plug.asMObject()).array();
        return std::vector<double>(values.begin(), values.end());
    }
    static std::vector<int> ints(const MPlug& plug) {
        const MIntArray values = MFnIntArrayData(plug.asMObject()).array();
        return std::vector<int>(values.begin(), values.end());
    }
    static void setInts(MPlug plug, const std::vector<int>& values) {
        ASSERT_TRUE(
            plug.setValue(MFnIntArrayData().create(MIntArray(values.data(), unsigned(values.size())))));
    }
    static void setDoubles(MPlug plug, const std::vector<double>& values) {
        ASSERT_TRUE(
            plug.setValue(MFnDoubleArrayData().create(MDoubleArray(values.data(), unsigned(values.size())))));
    }

    static std::vector<std::string> errors() {
        std::vector<std::string> texts;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Error) {
                texts.push_back(message.text);
            }
        }
        return texts;
    }
};

// One attribute of a node type as its table gives it: the flags are the letters of those that are on,
// r readable, w writable, s storable, k keyable, h hidden.
struct AttributeRow {
    const char* longName;
    const char* shortName;
    const char* flags;
};

// The node type's own attributes with their names and flags; those without a parent in the order the type
// holds them (the host lists a compound's children after it, whenever they were added).
inline void expectAttributes(const char* type, const std::vector<AttributeRow>& rows) {
    MFnDependencyNode fn;
    const MObject node = fn.create(type);
    ASSERT_FALSE(node.isNull()) << type;
    fn.setObject(node);
    std::vector<std::string> order;
    for (unsigned i = 0; i < fn.attributeCount(); ++i) {
        order.push_back(MFnAttribute(fn.attribute(i)).name().asChar());
    }
    std::ptrdiff_t previous = -1;
    for (const AttributeRow& row : rows) {
        const auto place = std::find(order.begin(), order.end(), row.longName);
        ASSERT_NE(place, order.end()) << type << " has no " << row.longName;
        const MFnAttribute attribute(fn.attribute(row.longName));
        if (attribute.parent().isNull()) {
            EXPECT_GT(place - order.begin(), previous) << row.longName << " out of order";
            previous = place - order.begin();
        }
        EXPECT_EQ(std::string(attribute.shortName().asChar()), row.shortName) << row.longName;
        const std::string flags = row.flags;
        const auto has = [&](char letter) { return flags.find(letter) != std::string::npos; };
        EXPECT_EQ(attribute.isReadable(), has('r')) << row.longName << " readable";
        EXPECT_EQ(attribute.isWritable(), has('w')) << row.longName << " writable";
        EXPECT_EQ(attribute.isStorable(), has('s')) << row.longName << " storable";
        EXPECT_EQ(attribute.isKeyable(), has('k')) << row.longName << " keyable";
        EXPECT_EQ(attribute.isHidden(), has('h')) << row.longName << " hidden";
    }
}
