/*
 * Tests the data objects that plugs carry: meshes, curves, arrays, matrices, numeric tuples and
 * plug-in data. Two helpers do much of the work: one writes a value as text and as bytes and
 * checks what is read back, the other cuts both forms at every length, or lengthens them by one
 * item, and expects a refusal. The remaining tests set values on typed plugs, which take only
 * fitting data, and check when an array's buffer is copied and when it is taken over.
 */
#include "GeoScene.h"
#include "MeshFixtures.h"

#include <maya/MFnArrayData.h>
#include <maya/MFnMatrixData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnNumericData.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MFnPluginData.h>
#include <maya/MPxGeometryData.h>

#include <wfhost/DataForms.h>

#include <memory>
#include <sstream>

namespace {

using DataTest = GeoScene;

// The tokens of an ASCII form, numbers and words as a scene file's reader would hand them over.
MArgList tokensOf(const std::string& text) {
    // Splits on white space alone, so a quoted string with a blank in it would become several
    // tokens.
    MArgList tokens;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        tokens.addArg(MString(token));
    }
    return tokens;
}

// `count` must not exceed the number of tokens, as the loop does not check it.
MArgList firstTokens(const MArgList& tokens, unsigned count) {
    MArgList cut;
    for (unsigned i = 0; i < count; ++i) {
        cut.addArg(tokens.asString(i));
    }
    return cut;
}

// A quad and a triangle with UVs on the quad and a colour on vertex 4, plus an unused vertex.
MObject shadedMesh() {
    const MObject data = makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0.5}, {9, 9, 9}},
                                  {{0, 1, 2, 3}, {1, 4, 2}});
    // The function set edits the data object in place, so the handle returned at the end shows the
    // UVs and the colour.
    MFnMesh mesh(data);
    const float u[] = {0.0f, 1.0f, 1.0f, 0.0f};
    const float v[] = {0.0f, 0.0f, 1.0f, 1.0f};
    mesh.setUVs(MFloatArray(u, 4), MFloatArray(v, 4));
    // One count per face: the quad takes four UV ids and the triangle takes none, which is why
    // only four ids are listed.
    const int counts[] = {4, 0};
    const int ids[] = {0, 1, 2, 3};
    mesh.assignUVs(MIntArray(counts, 2), MIntArray(ids, 4));
    const MColor color(0.25f, 0.5f, 0.75f, 1.0f);
    const int vertex[] = {4};
    mesh.setVertexColors(MColorArray(&color, 1), MIntArray(vertex, 1));
    return data;
}

MObject rationalCurve() {
    MFnNurbsCurveData dataFn;
    const MObject data = dataFn.create();
    const MPoint cvs[] = {{0, 0, 0, 1}, {1, 2, 0, 0.5}, {3, 1, 1, 1}};
    // Three control points of degree 2 need 3 + 2 - 1 = 4 knots.
    const double knots[] = {0, 0, 1, 1};
    MFnNurbsCurve().create(MPointArray(cvs, 3), MDoubleArray(knots, 4), 2, MFnNurbsCurve::kOpen, false, true,
                           data);
    return data;
}

// Builds plug-in data of the registered test type from a tag and points. The text is the tag, the
// point count and then the coordinates, so tag 7 with the points (1, 2, 3) and (4, 5, 6) is read
// from "7 2 1 2 3 4 5 6". The stream writes six significant digits by default, so coordinates
// should be short numbers.
MObject pluginData(int tag, std::initializer_list<MPoint> points) {
    MFnPluginData fn;
    const MObject data = fn.create(0x7F200);
    // The data object owns this instance; filling it here changes what `data` carries.
    auto* geometry = dynamic_cast<MPxGeometryData*>(fn.data());
    EXPECT_NE(geometry, nullptr);
    MStringArray unused;
    // The plug-in's object is filled through its own ASCII reader, as a scene would.
    std::ostringstream text;
    text << tag << ' ' << points.size();
    for (const MPoint& p : points) {
        text << ' ' << p.x << ' ' << p.y << ' ' << p.z;
    }
    unsigned next = 0;
    geometry->readASCII(tokensOf(text.str()), next);
    return data;
}

// Copies the points into a std::vector so that two meshes can be compared with one EXPECT_EQ.
std::vector<MPoint> pointsOf(const MObject& meshData) {
    MPointArray points;
    MFnMesh(meshData).getPoints(points);
    return std::vector<MPoint>(points.begin(), points.end());
}

// Writes and reads back a value in both forms and checks the copy with `same`.
template <typename Same> void expectRoundTrips(const MObject& data, const Same& same) {
    // Each writer fills in the type name that the matching reader then needs to pick the right
    // kind of data.
    std::string type;
    std::string text;
    ASSERT_TRUE(wfhost::writeDataASCII(data, type, text));
    std::string error;
    const MObject fromText = wfhost::readDataASCII(type, tokensOf(text), error);
    // A fatal assertion leaves only this helper, not the calling test, but it does keep `same`
    // from being run on a null object.
    ASSERT_FALSE(fromText.isNull()) << type << ": " << error;
    same(fromText);
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataBinary(data, type, bytes));
    const MObject fromBytes = wfhost::readDataBinary(type, bytes, error);
    ASSERT_FALSE(fromBytes.isNull()) << type << ": " << error;
    same(fromBytes);
}

// A value cut short in either form is refused, at every length.
void expectTruncationRefused(const MObject& data) {
    std::string type;
    std::string text;
    std::string bytes;
    ASSERT_TRUE(wfhost::writeDataASCII(data, type, text));
    ASSERT_TRUE(wfhost::writeDataBinary(data, type, bytes));
    const MArgList tokens = tokensOf(text);
    std::string error;
    // Starts with no tokens at all and stops one short of the full list, which is the one length
    // that has to be accepted.
    for (unsigned count = 0; count < tokens.length(); ++count) {
        EXPECT_TRUE(wfhost::readDataASCII(type, firstTokens(tokens, count), error).isNull())
            << type << " " << count;
    }
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_TRUE(wfhost::readDataBinary(type, bytes.substr(0, size), error).isNull())
            << type << " " << size;
    }
    // Input left over after a complete value is as wrong as missing input, so one extra token or
    // byte must also be refused.
    MArgList longer = tokens;
    longer.addArg(MString("7"));
    EXPECT_TRUE(wfhost::readDataASCII(type, longer, error).isNull()) << "a token left over";
    EXPECT_TRUE(wfhost::readDataBinary(type, bytes + "x", error).isNull()) << "a byte left over";
}

TEST_F(DataTest, MeshesKeepTopologyUVsAndColoursThroughBothForms) {
    const MObject original = shadedMesh();
    expectRoundTrips(original, [&](const MObject& copy) {
        EXPECT_EQ(pointsOf(copy), pointsOf(original));
        MIntArray counts;
        MIntArray connects;
        MFnMesh(copy).getVertices(counts, connects);
        // The quad's four vertices are followed by the triangle's three. Vertex 5 is in neither
        // face, yet the comparison of points above requires it to survive.
        EXPECT_EQ(toVector(connects), (std::vector<int>{0, 1, 2, 3, 1, 4, 2}));
        MIntArray uvCounts;
        MIntArray uvIds;
        MFnMesh(copy).getAssignedUVs(uvCounts, uvIds);
        EXPECT_EQ(toVector(uvCounts), (std::vector<int>{4, 0}));
        MColorArray colors;
        ASSERT_TRUE(MFnMesh(copy).getVertexColors(colors));
        EXPECT_EQ(colors[4], MColor(0.25f, 0.5f, 0.75f, 1.0f));
        // A vertex without a colour of its own reads as -1 in all four channels, so being unset
        // must survive the trip as well.
        EXPECT_EQ(colors[0], MColor(-1, -1, -1, -1));
    });
    expectTruncationRefused(original);
}

TEST_F(DataTest, CurvesAndArraysRoundTripAndRefuseTruncation) {
    const MObject curve = rationalCurve();
    expectRoundTrips(curve, [&](const MObject& copy) {
        MPointArray cvs;
        MFnNurbsCurve(copy).getCVs(cvs);
        ASSERT_EQ(cvs.length(), 3u);
        EXPECT_EQ(cvs[1].w, 0.5);
        MPoint a;
        MPoint b;
        MFnNurbsCurve(copy).getPointAtParam(0.3, a);
        MFnNurbsCurve(curve).getPointAtParam(0.3, b);
        // Compared exactly, not within a tolerance: both forms have to keep control points,
        // weights and knots to the last bit.
        EXPECT_EQ(a, b);
    });
    expectTruncationRefused(curve);

    const int ints[] = {4, -7, 9};
    const MObject intData = MFnIntArrayData().create(MIntArray(ints, 3));
    expectRoundTrips(intData, [](const MObject& copy) {
        EXPECT_EQ(toVector(MFnIntArrayData(copy).array()), (std::vector<int>{4, -7, 9}));
    });
    expectTruncationRefused(intData);
    // 0.1 has no exact binary form and 1e-300 is far below the range of a float, so text with too
    // few digits or a detour through float would show up here.
    const double doubles[] = {0.1, 1e-300, -2.5};
    const MObject doubleData = MFnDoubleArrayData().create(MDoubleArray(doubles, 3));
    expectRoundTrips(doubleData, [](const MObject& copy) {
        EXPECT_EQ(MFnDoubleArrayData(copy).array(), MDoubleArray((const double[]){0.1, 1e-300, -2.5}, 3));
    });
    const MVector vectors[] = {{1, 2, 3}, {0.1, 0.2, 0.3}};
    const MObject vectorData = MFnVectorArrayData().create(MVectorArray(vectors, 2));
    expectRoundTrips(vectorData, [](const MObject& copy) {
        EXPECT_EQ(MFnVectorArrayData(copy)[1], MVector(0.1, 0.2, 0.3));
    });
    expectTruncationRefused(vectorData);

    std::string error;
    // The count of 2 is met, but the second item is not a number.
    EXPECT_TRUE(wfhost::readDataASCII("doubleArray", tokensOf("2 1.5 oops"), error).isNull())
        << "a word for a number";
    EXPECT_TRUE(wfhost::readDataASCII("Int32Array", tokensOf("-1"), error).isNull()) << "a negative count";
    EXPECT_TRUE(wfhost::readDataASCII("mesh", tokensOf("3 0 0 0 0 1"), error).isNull())
        << "points that are not whole triples";
    EXPECT_TRUE(wfhost::readDataASCII("noSuchType", tokensOf("1"), error).isNull());
}

TEST_F(DataTest, PluginDataIsMadeByItsCreatorAndKeepsItsForms) {
    MStatus status;
    MFnPluginData fn;
    // Creation goes through the types registered with the host, so an id without a registration
    // has to fail through the status.
    fn.create(0x7F999, &status);
    EXPECT_FALSE(status) << "no type has that id";
    const MObject data = pluginData(7, {{1, 2, 3}, {4, 5, 6}});
    EXPECT_TRUE(data.hasFn(MFn::kPluginGeometryData));
    EXPECT_EQ(MFnPluginData(data).typeId(), MTypeId(0x7F200));
    expectRoundTrips(data, [](const MObject& copy) {
        auto* geometry = dynamic_cast<MPxGeometryData*>(MFnPluginData(copy).data());
        ASSERT_NE(geometry, nullptr);
        MObjectArray components;
        MObject component;
        // The caller owns the iterator that the geometry hands out. The points are read through it
        // because the test knows the object only by its base class.
        const std::unique_ptr<MPxGeometryIterator> it(geometry->iterator(components, component, false));
        std::vector<MPoint> visited;
        for (; !it->isDone(); it->next()) {
            visited.push_back(it->point());
        }
        EXPECT_EQ(visited, (std::vector<MPoint>{{1, 2, 3}, {4, 5, 6}}));
    });
    // The plug-in's own readers trust their input; the host refuses what they ran past or left over.
    expectTruncationRefused(data);
}

TEST_F(DataTest, TypedPlugsTakeOnlyDataThatFitsThem) {
    const MObject holder = create("testDataHolder");
    const int ints[] = {1, 2};
    const MObject intData = MFnIntArrayData().create(MIntArray(ints, 2));
    EXPECT_TRUE(plug(holder, "indices").setValue(intData));
    // The kind of array counts: a refused value must not be converted from int to double.
    EXPECT_FALSE(plug(holder, "weights").setValue(intData)) << "an int array on a double array";
    EXPECT_FALSE(plug(holder, "mesh").setValue(pluginData(1, {})));
    EXPECT_TRUE(plug(holder, "payload").setValue(pluginData(1, {})));
    EXPECT_TRUE(plug(holder, "mesh").setValue(shadedMesh()));
    EXPECT_TRUE(plug(holder, "mesh").setValue(MObject())) << "a typed plug may be emptied";
    // Reads the first value back after the calls on the other plugs, to show that `indices` still
    // holds its own data.
    EXPECT_EQ(toVector(MFnIntArrayData(plug(holder, "indices").asMObject()).array()),
              (std::vector<int>{1, 2}));
}

TEST_F(DataTest, NumericCompoundsAndMatricesReadAndWriteAsDataObjects) {
    const MObject transform = create("transform");
    MFnNumericData numbers;
    const MObject triple = numbers.create(MFnNumericData::k3Double);
    numbers.setData3Double(1.0, 2.0, 3.0);
    // A compound of three numbers can be set in one go from a single data object; the value is
    // then read back from the child plug.
    ASSERT_TRUE(plug(transform, "translate").setValue(triple));
    EXPECT_EQ(plug(transform, "translateY").asDouble(), 2.0);
    double x = 0;
    double y = 0;
    double z = 0;
    // Reading a compound gives the same kind of data object; a new transform has a scale of 1 on
    // each axis.
    ASSERT_TRUE(MFnNumericData(plug(transform, "scale").asMObject()).getData3Double(x, y, z));
    EXPECT_EQ(MVector(x, y, z), MVector(1, 1, 1));
    MFnNumericData pair;
    const MObject two = pair.create(MFnNumericData::k2Double);
    // Both directions check the count: a pair does not fit a compound of three, and a triple
    // cannot be read as a pair.
    EXPECT_FALSE(plug(transform, "translate").setValue(two)) << "two numbers for three children";
    EXPECT_FALSE(MFnNumericData(triple).getData2Double(x, y)) << "asked for the wrong count";

    const MMatrix world =
        MFnMatrixData(plug(transform, "worldMatrix").elementByLogicalIndex(0).asMObject()).matrix();
    // With row vectors the translation is in the last row, so [3][2] is the z value 3 set above;
    // the transform has no parent to add to it.
    EXPECT_EQ(world[3][2], 3.0);
    MMatrix scale;
    scale[1][1] = 4.0;
    const MObject holder = create("testDataHolder");
    ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(scale)));
    EXPECT_EQ(MFnMatrixData(plug(holder, "placement").asMObject()).matrix(), scale);
    EXPECT_FALSE(plug(holder, "placement").setValue(triple)) << "numbers are not a matrix";
}

} // namespace

// The overload decides who ends up with the buffer. A named array is copied and stays usable,
// while one passed with std::move gives its memory to the data object. Comparing the addresses of
// the first elements proves this, which equal contents alone could not.
TEST(ArrayDataTest, ArrayDataTakesOverAnArrayItIsHandedAndCopiesOneItIsLent) {
    MDoubleArray lent(4, 2.5);
    MFnDoubleArrayData fn;
    const MObject copied = fn.create(lent);
    EXPECT_NE(&(*wfhost::arrayOfData<MDoubleArray>(copied))[0], &lent[0]);
    EXPECT_EQ(lent.length(), 4u);
    MDoubleArray handed(4, 1.5);
    // Taken before the move, since afterwards `handed` can no longer be relied on to have a first
    // element.
    const double* buffer = &handed[0];
    const MObject taken = fn.create(std::move(handed));
    EXPECT_EQ(&(*wfhost::arrayOfData<MDoubleArray>(taken))[0], buffer) << "no copy";
    EXPECT_EQ(MFnDoubleArrayData(taken).array(), MDoubleArray(4, 1.5));
    EXPECT_EQ(MFnDoubleArrayData(copied).array(), MDoubleArray(4, 2.5));
}
