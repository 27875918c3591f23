/*
 * Covers the different call forms of some API classes: plug lookup, typed attribute creation,
 * argument reading and point appending. The common thread is failure reporting, where a status or
 * a false result tells of the error and the caller's variables keep their values.
 */
#include "TestScene.h"

#include <maya/MArgList.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPointArray.h>

namespace {

using CallFormsTest = TestScene;

TEST_F(CallFormsTest, FindPlugSetsTheStatusInEveryForm) {
    const MObject node = create("testScale");
    const MFnDependencyNode fn(node);
    MStatus status;
    fn.findPlug("missing", &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
    EXPECT_EQ(fn.findPlug("input", &status).partialName(), "in");
    EXPECT_TRUE(status);
    fn.findPlug("missing", false, &status);
    EXPECT_FALSE(status);
    // A null attribute is reported through the status, just as an unknown name is.
    fn.findPlug(MObject(), &status);
    EXPECT_FALSE(status);
    // The attribute object found by its long name leads to the same plug, shown here by its short
    // name.
    EXPECT_EQ(fn.findPlug(fn.attribute("output"), &status).partialName(), "out");
    EXPECT_TRUE(status);
    EXPECT_EQ(fn.findPlug("f").partialName(), "f");
}

TEST_F(CallFormsTest, TypedAttributesAreMadeWithOrWithoutDefaultData) {
    MFnTypedAttribute typed;
    MStatus status;
    typed.create("shape", "sh", MFnData::kMesh, &status);
    EXPECT_TRUE(status);
    EXPECT_EQ(typed.attrType(), MFnData::kMesh);
    // A space is not allowed in an attribute name, so creation itself fails, before any node is
    // involved.
    typed.create("bad name", "bn", MFnData::kMesh, &status);
    EXPECT_EQ(status, MS::kInvalidParameter);
    typed.create("text", "tx", MFnData::kString, MObject::kNullObj, &status);
    EXPECT_TRUE(status);
}

TEST_F(CallFormsTest, ArgumentsAreReadIntoVariablesLeftAloneWhenTheyDoNotConvert) {
    MArgList args;
    args.addArg("-count").addArg(7).addArg(2.5);
    int number = -1;
    MString text = "unset";
    EXPECT_TRUE(args.get(1, number));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(args.get(0, text));
    EXPECT_EQ(text, "-count");
    EXPECT_FALSE(args.get(2, number)) << "2.5 is not an int";
    // The list holds indices 0 to 2, so 3 is past its end; like the failed conversion, it must not
    // touch the variable.
    EXPECT_FALSE(args.get(3, text));
    EXPECT_EQ(number, 7);
    EXPECT_EQ(text, "-count");
    // The result has to be the invalid index rather than 0, since 0 is the real position of
    // "-count".
    EXPECT_EQ(static_cast<unsigned>(args.flagIndex("-missing")), MArgList::kInvalidArgIndex);
}

TEST_F(CallFormsTest, PointsAreAppendedByCoordinates) {
    MPointArray points;
    // Coordinates left out default to z = 0 and w = 1.
    points.append(1.0, 2.0);
    points.append(1.0, 2.0, 3.0, 0.5);
    points.append(MPoint(4.0, 5.0, 6.0));
    ASSERT_EQ(points.length(), 3u);
    EXPECT_EQ(points[0], MPoint(1.0, 2.0, 0.0, 1.0));
    EXPECT_EQ(points[1], MPoint(1.0, 2.0, 3.0, 0.5));
    EXPECT_EQ(points[2].z, 6.0);
}

} // namespace
