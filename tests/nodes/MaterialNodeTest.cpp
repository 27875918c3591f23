/*
 * Compares the material node with the cloth node, whose material attributes it repeats. Each test
 * starts with one fresh node of each type in an empty scene, and reads attributes through function
 * sets and values through plugs found by name. The table from materialAttributes() drives the
 * comparison of flags, limits and defaults, while the expected order, the short names of
 * lengthScale and the clamping cases are written out here. Values go in through setAttr, so the
 * limits are tested as a script meets them.
 */
#include "ClothNodeTypes.h"

#include "nodes/cloth/MaterialAttributes.h"
#include "nodes/cloth/wfProperty.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MGlobal.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <string>

namespace {

class MaterialNodeTest : public testing::Test {
protected:
    // The order matters: the types must be registered before nodes of them can be created, and the
    // scene is reset first because the reset would take the new nodes away.
    void SetUp() override {
        loadClothNodeTypes();
        wfhost::resetScene();
        material = materialFn.create(kPropertyType);
        cloth = clothFn.create(kClothType);
    }

    static double value(const MObject& node, const char* attribute) {
        return MFnDependencyNode(node).findPlug(attribute).asDouble();
    }

    MFnDependencyNode materialFn;
    MFnDependencyNode clothFn;
    MObject material;
    MObject cloth;
};

TEST_F(MaterialNodeTest, CarriesTheClothsMaterialAttributesInItsOwnOrder) {
    std::vector<std::string> names;
    for (unsigned i = 0; i < materialFn.attributeCount(); ++i) {
        const MFnAttribute attribute(materialFn.attribute(i));
        // Children of compound attributes, such as the components of gravity, are left out, so the
        // list holds top-level names only.
        if (attribute.parent().isNull()) {
            names.push_back(attribute.name().asChar());
        }
    }
    // Attributes ahead of materialProperty are ignored, but everything from it to the end is
    // compared, so an attribute appended to the type fails the test until it is listed.
    const auto first = std::find(names.begin(), names.end(), "materialProperty");
    ASSERT_NE(first, names.end());
    EXPECT_EQ(std::vector<std::string>(first, names.end()),
              (std::vector<std::string>{
                  "materialProperty", "density", "stretch", "overrideCompression", "compression", "shear",
                  "bend", "stretchDamp", "bendDamp", "viscousDamp", "airDrag", "rubber", "friction",
                  "bendYield", "bendPlasticity", "pressure", "lengthScale", "gravity", "overrideGravity"}));
    const MFnAttribute connection(wfProperty::materialProperty);
    EXPECT_EQ(connection.shortName(), "cnf");
    EXPECT_FALSE(connection.isWritable());
    EXPECT_FALSE(connection.isStorable());
}

TEST_F(MaterialNodeTest, DefaultsLimitsAndFlagsAreTheCloths) {
    for (const AttributeSpec& spec : materialAttributes()) {
        const std::string name = spec.longName;
        const MFnNumericAttribute onMaterial(materialFn.attribute(spec.longName));
        const MFnNumericAttribute onCloth(clothFn.attribute(spec.longName));
        ASSERT_FALSE(onMaterial.object().isNull()) << name;
        EXPECT_EQ(onMaterial.isKeyable(), onCloth.isKeyable()) << name;
        // The limit checks compare whether a limit exists, not its value; the values of some
        // limits are tested by HardLimitsHoldAndSoftMaximaDoNot.
        EXPECT_EQ(onMaterial.hasMin(), onCloth.hasMin()) << name;
        EXPECT_EQ(onMaterial.hasMax(), onCloth.hasMax()) << name;
        EXPECT_EQ(onMaterial.hasSoftMax(), onCloth.hasSoftMax()) << name;
        // Nothing has been set on either node, so these values are the defaults.
        EXPECT_EQ(value(material, spec.longName), value(cloth, spec.longName)) << name;
        // lengthScale is the one attribute whose short name differs: "lsc" on the material, "lc"
        // on the cloth.
        if (name != "lengthScale") {
            EXPECT_EQ(onMaterial.shortName(), onCloth.shortName()) << name;
        }
    }
    EXPECT_EQ(value(material, "density"), 0.01);
    EXPECT_EQ(value(material, "bendDamp"), 0.001);
    const MPlug gravity = materialFn.findPlug("gravity");
    // Child indices start at 0, so this is the second component of gravity.
    EXPECT_EQ(gravity.child(1).asDouble(), -980.0);
    EXPECT_FALSE(MFnAttribute(materialFn.attribute("overrideGravity")).isKeyable());
}

TEST_F(MaterialNodeTest, LengthScaleHasItsOwnShortNameOnEachNode) {
    EXPECT_EQ(MFnAttribute(materialFn.attribute("lsc")).name(), "lengthScale");
    EXPECT_TRUE(materialFn.attribute("lc").isNull());
    EXPECT_EQ(MFnAttribute(clothFn.attribute("lc")).name(), "lengthScale");
    EXPECT_TRUE(clothFn.attribute("lsc").isNull());
}

TEST_F(MaterialNodeTest, HardLimitsHoldAndSoftMaximaDoNot) {
    // Each case gives the attribute, the value set and the value then held: bendYield set to 500
    // is held at 180 and set to -2 at 0, while stretch keeps 9000.
    const std::tuple<const char*, double, double> cases[] = {
        {"bendYield", 500, 180}, {"bendYield", -2, 0}, {"bendPlasticity", 3, 1},
        {"stretch", 9000, 9000}, {"airDrag", -1, 0},   {"lengthScale", 1000, 1000},
    };
    const std::string node = materialFn.name().asChar();
    for (const auto& [attribute, set, held] : cases) {
        // The command itself must succeed even for a value beyond a limit; the value is clamped,
        // not refused.
        ASSERT_TRUE(MGlobal::executeCommand(
            MString(("setAttr " + node + "." + attribute + " " + std::to_string(set)).c_str())));
        EXPECT_EQ(value(material, attribute), held) << attribute << " set to " << set;
    }
}

TEST_F(MaterialNodeTest, EvaluatingTheConnectionOutputSucceedsAndChangesNothing) {
    MObject data;
    EXPECT_TRUE(MPlug(material, wfProperty::materialProperty).getValue(data));
    // 100 is the untouched default of stretch.
    EXPECT_EQ(value(material, "stretch"), 100.0);
}

} // namespace
