// What a cloth offers and shows from its stored frames, its cache naming and its map outputs.
#include "ClothScene.h"

#include <maya/MFileIO.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnNumericData.h>

#include <gmock/gmock.h>

#include <cstring>

namespace {

using cloth_fixtures::stateOf;
using ::testing::HasSubstr;
using ClothStateTest = ClothScene;

// Matches the point count of hostSquare(), so a state built for this many vertices fits the cloth;
// only the tests that swap the mesh or shorten the state depart from it.
constexpr int kVertices = 4;

// Writes the doubles as raw bytes with no header or count, so the file's length alone tells how
// many values it holds.
void store(const std::string& file, const std::vector<double>& state) {
    writeBytes(file, {reinterpret_cast<const char*>(state.data()), state.size() * sizeof(double)});
}

struct Offer {
    int vertexCount;
    int stateCount;
    std::vector<double> values;
    bool vectorIsNull;
};

// Pulls the vector and both counts in the one context given, so the three belong to the same time.
// The null flag is kept apart from the values because an empty array alone would not tell a null
// object from data of length zero.
Offer offerOf(const MObject& cloth, const MDGContext& context = MDGContext::fsNormal) {
    const MFnDependencyNode fn(cloth);
    const MObject vector = fn.findPlug("clothStateVector").asMObject(context);
    const MDoubleArray values = MFnDoubleArrayData(vector).array();
    return {fn.findPlug("clothStateNumVertices").asInt(context),
            fn.findPlug("clothStateNumSubframes").asInt(context),
            std::vector<double>(values.begin(), values.end()), vector.isNull()};
}

TEST_F(ClothStateTest, AStoredFrameIsOfferedAlsoByAnInactiveCloth) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(evaluate());
    store(frameFile(5), stateOf(kVertices, 3.0));
    for (const bool active : {true, false}) {
        ASSERT_TRUE(plug(clothNode, "active").setValue(active));
        setTime(5.0);
        const Offer offer = offerOf(clothNode);
        EXPECT_EQ(offer.vertexCount, kVertices);
        EXPECT_EQ(offer.stateCount, 1);
        EXPECT_EQ(offer.values, stateOf(kVertices, 3.0));
        // Frame 4 has no file. Stepping away makes the setTime(5.0) of the second pass a real
        // change of time, so the inactive cloth has to offer the frame anew.
        setTime(4.0);
    }
}

TEST_F(ClothStateTest, AMissingOrIncompleteFrameOffersNothing) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(evaluate());
    std::vector<double> shorter = stateOf(kVertices, 0.0);
    // One double short of a whole state: frame 6 has a file that is incomplete, while frame 5 has
    // none at all. Both must give zero counts and a null vector.
    shorter.pop_back();
    store(frameFile(6), shorter);
    for (const double frame : {5.0, 6.0}) {
        setTime(frame);
        const Offer offer = offerOf(clothNode);
        EXPECT_EQ(offer.vertexCount, 0) << frame;
        EXPECT_EQ(offer.stateCount, 0) << frame;
        EXPECT_TRUE(offer.vectorIsNull) << frame;
    }
}

TEST_F(ClothStateTest, AnOfferAtAnotherTimeReadsThatFrameAndLeavesTheNormalValues) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(evaluate());
    store(frameFile(5), stateOf(kVertices, 500.0));
    store(frameFile(9), stateOf(kVertices, 900.0));
    setTime(9.0);
    EXPECT_EQ(offerOf(clothNode).values, stateOf(kVertices, 900.0));
    // The scene stays at frame 9 while this context asks for frame 5; the distinct bases 500 and
    // 900 show which file was read.
    const Offer atFive = offerOf(clothNode, MDGContext(MTime(5.0, MTime::uiUnit())));
    EXPECT_EQ(atFive.values, stateOf(kVertices, 500.0));
    EXPECT_EQ(cloth().frameOffset, 5) << "the members keep the other time's frame until the next naming";
    EXPECT_EQ(offerOf(clothNode).values, stateOf(kVertices, 900.0));
    // Frame 7 has no file, so this read ends in zero counts. The normal context must still answer
    // with 4 vertices afterwards.
    const Offer missing = offerOf(clothNode, MDGContext(MTime(7.0, MTime::uiUnit())));
    EXPECT_EQ(missing.vertexCount, 0);
    EXPECT_EQ(offerOf(clothNode).vertexCount, kVertices) << "nothing written into the normal context";
}

TEST_F(ClothStateTest, AnInactiveClothShowsItsStoredPositionsOrItsPointsAsTheyAre) {
    makeCloth(cloth_fixtures::hostSquare(), true);
    ASSERT_TRUE(plug(clothNode, "active").setValue(false));
    std::vector<double> stored = stateOf(kVertices, 0.0);
    // The x and y of vertex 1 get values that expose any loss on the way: 0.1 + 0.2 is not the
    // double nearest 0.3, and 1e-300 would become zero in single precision.
    stored[3] = 0.1 + 0.2;
    stored[4] = 1e-300;
    store(frameFile(2), stored);
    setTime(2.0);
    ASSERT_TRUE(evaluate());
    const MPointArray shown = outputPoints();
    ASSERT_EQ(shown.length(), 4u);
    for (unsigned i = 0; i < shown.length(); ++i) {
        // Compares the bits of x, which is stricter than ==, since == also takes 0.0 and -0.0 as
        // equal.
        EXPECT_EQ(std::memcmp(&shown[i].x, &stored[3 * i], sizeof(double)), 0) << i;
        EXPECT_EQ(shown[i].y, stored[3 * i + 1]) << i;
        EXPECT_EQ(shown[i].z, stored[3 * i + 2]) << i;
    }
    setTime(3.0);
    ASSERT_TRUE(evaluate());
    // Point 1 is the one carrying the two delicate values, so this also shows that they survive a
    // second evaluation.
    EXPECT_EQ(outputPoints()[1], shown[1]) << "no file: the points stay where frame 2 put them";
    EXPECT_EQ(StandInSolver::evaluations, 0) << "an inactive cloth does not ask the solver node";
}

TEST_F(ClothStateTest, LastMeshOfAnInactiveClothKeepsItsValue) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(evaluate());
    EXPECT_EQ(MFnMesh(plug(clothNode, "lastMesh").asMObject()).numVertices(), 4);
    ASSERT_TRUE(plug(clothNode, "active").setValue(false));
    // The new record has 6 vertices against the square's 4, so the counts alone tell which output
    // followed the change and which kept its value.
    setRecord(cloth_fixtures::sewnPanels());
    ASSERT_TRUE(evaluate());
    EXPECT_EQ(MFnMesh(plug(clothNode, "outputMesh").asMObject()).numVertices(), 6);
    EXPECT_EQ(MFnMesh(plug(clothNode, "lastMesh").asMObject()).numVertices(), 4);
}

TEST_F(ClothStateTest, FrameNumbersFollowTheStartAndCurrentTimes) {
    makeCloth(cloth_fixtures::hostSquare());
    // With the start at 10 and the time at 14.25, 4.25 frames have passed. The offset is that
    // rounded up, 5, and the fraction is the distance back from it, 5 - 4.25 = 0.75. Both are
    // exact in binary, so EXPECT_EQ is enough.
    ASSERT_TRUE(plug(clothNode, "startTime").setValue(MTime(10.0, MTime::uiUnit())));
    setTime(14.25);
    ASSERT_TRUE(evaluate());
    offerOf(clothNode);
    EXPECT_EQ(cloth().startFrame, 10);
    EXPECT_EQ(cloth().frameOffset, 5);
    EXPECT_EQ(cloth().frameFraction, 0.75);
    EXPECT_EQ(cloth().lastCurrentTime, MTime(14.25, MTime::uiUnit()));
}

TEST_F(ClothStateTest, AutomaticNamesStayUntilBothNamesAreGiven) {
    makeCloth(cloth_fixtures::hostSquare());
    // An empty folder is enough to bring in the automatic name, even though a cache name is still
    // set.
    ASSERT_TRUE(plug(clothNode, "cacheFolder").setValue(MString()));
    offerOf(clothNode);
    const MString first = cloth().automaticCacheName;
    ASSERT_GT(first.length(), 0u);
    EXPECT_EQ(cloth().cacheBaseName, first);
    EXPECT_THAT(first.asChar(), HasSubstr("weftrix-"));
    // Folder and name joined without a separator give the base name back, so the resolved folder
    // has to carry its own trailing slash.
    EXPECT_EQ(cloth().resolvedCacheFolder + cloth().resolvedCacheName, first);
    setTime(2.0);
    offerOf(clothNode);
    EXPECT_EQ(cloth().automaticCacheName, first) << "made once";
    ASSERT_TRUE(plug(clothNode, "cacheFolder").setValue(MString(folder.path().c_str())));
    offerOf(clothNode);
    EXPECT_EQ(cloth().automaticCacheName, "");
    EXPECT_EQ(cloth().cacheBaseName, MString((folder / "shirt").c_str()));
    EXPECT_EQ(cloth().resolvedCacheName, "shirt");
    // This time the name is emptied and the folder kept, the other way into automatic naming.
    ASSERT_TRUE(plug(clothNode, "cacheName").setValue(MString()));
    offerOf(clothNode);
    EXPECT_GT(cloth().automaticCacheName.length(), 0u);
    EXPECT_NE(cloth().automaticCacheName, first) << "a fresh name after a switch back";
}

TEST_F(ClothStateTest, AMissingCacheFolderFallsBackToTheSceneFolder) {
    makeCloth(cloth_fixtures::hostSquare());
    // Saving gives the scene a file, and with it the folder that the fallback takes.
    ASSERT_TRUE(MFileIO::saveAs((folder / "scene.wfa").c_str()));
    ASSERT_TRUE(plug(clothNode, "cacheFolder").setValue(MString("/no/such/folder")));
    offerOf(clothNode);
    EXPECT_THAT(warnings(), HasSubstr("clothShapeSpecified \"Per Frame Cache Folder\" does not exist. It's "
                                      "changed to current open file folder"));
    // The fallback is written back into the cacheFolder plug itself, with a trailing slash, and
    // not just used for the resolved names.
    MString cacheFolder;
    plug(clothNode, "cacheFolder").getValue(cacheFolder);
    EXPECT_EQ(cacheFolder, MString((folder.path().string() + "/").c_str()));
    EXPECT_EQ(cloth().cacheBaseName, MString((folder / "shirt").c_str()));
}

TEST_F(ClothStateTest, MapFlagsAndRangesFollowTheMaps) {
    makeCloth(cloth_fixtures::hostSquare());
    ASSERT_TRUE(evaluate());
    const auto range = [&](const char* attribute) {
        // Starting at -1 keeps a read that wrote nothing from passing as one of the expected
        // ranges, {0, 0} among them.
        double low = -1;
        double high = -1;
        MFnNumericData(plug(clothNode, attribute).asMObject()).getData2Double(low, high);
        return std::vector<double>{low, high};
    };
    EXPECT_FALSE(plug(clothNode, "densityMapFlag").asBool());
    // Without a map the range is {1, 1} and the flag is off; four values for the four vertices
    // then raise the flag and give the map's own smallest and largest value.
    EXPECT_EQ(range("densityMapMM"), (std::vector<double>{1, 1}));
    setDoubles(plug(clothNode, "densityMap"), {1, 2, 1, 1});
    EXPECT_TRUE(plug(clothNode, "densityMapFlag").asBool());
    EXPECT_EQ(range("densityMapMM"), (std::vector<double>{1, 2}));
    EXPECT_FALSE(plug(clothNode, "wrinkleMapFlag").asBool());
    EXPECT_FALSE(plug(clothNode, "solutionMapFlag").asBool());
    // Five values for four vertices do not fit: the flag stays off and the range is {0, 0}, so the
    // 5 never shows up as a maximum.
    setDoubles(plug(clothNode, "gravityMap"), {1, 1, 1, 1, 5});
    EXPECT_FALSE(plug(clothNode, "gravityMapFlag").asBool());
    EXPECT_EQ(range("gravityMapMM"), (std::vector<double>{0, 0}));
}

} // namespace
