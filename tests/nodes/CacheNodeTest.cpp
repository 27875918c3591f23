// The cache node: bake files and per-frame files played back onto a mesh, the frames it chooses, the files
// it refuses, and a bake played back bit for bit.
#include "BakeScene.h"

#include "../host/MeshFixtures.h"
#include "nodes/cloth/PluginFiles.h"

#include <maya/MFileIO.h>
#include <maya/MFnMesh.h>

#include <cmath>
#include <numbers>
#include <optional>

namespace {

// One polygon with `corners` corners.
MObject polygonMesh(int corners) {
    // The corners lie on the unit circle in the xy plane, so a mesh of any corner count has
    // distinct points and one face.
    std::vector<MPoint> points;
    std::vector<int> polygon;
    for (int i = 0; i < corners; ++i) {
        const double angle = 2.0 * std::numbers::pi * i / corners;
        points.emplace_back(std::cos(angle), std::sin(angle), 0.0);
        polygon.push_back(i);
    }
    return makeMesh(points, {polygon});
}

// The mesh is created inside a data object, which is what a mesh plug takes as its value. It is a
// valid mesh with zero vertices, not a null object.
MObject meshWithoutPoints() {
    MObject data = MFnMeshData().create();
    MFnMesh().create(0, 0, MPointArray(), MIntArray(), MIntArray(), data);
    return data;
}

// A stored value that tells frame, vertex and coordinate apart.
double storedValue(std::uint64_t frame, std::uint64_t value) {
    // With four corners a frame has 12 values, so the thousands give the frame and the rest the
    // value: value 5 of frame 2 is 2005.125. These sums are exact in a double, which lets the
    // tests compare with ==.
    return 1000.0 * static_cast<double>(frame) + static_cast<double>(value) + 0.125;
}

std::vector<double> storedFrame(std::uint64_t frame, int corners) {
    std::vector<double> values(3 * corners);
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = storedValue(frame, k);
    }
    return values;
}

// The bytes are the doubles as they lie in memory, without header or separator, so four corners
// make 96 bytes a frame.
std::string bytesOf(const std::vector<double>& values) {
    return {reinterpret_cast<const char*>(values.data()), values.size() * sizeof(double)};
}

// The weight belongs to the earlier frame. Results are compared exactly, so the order of the
// arithmetic counts: a rearranged formula could differ in the last bit for values such as 0.7.
std::vector<double> blended(const std::vector<double>& later, const std::vector<double>& earlier,
                            double weight) {
    std::vector<double> values(later.size());
    for (std::size_t k = 0; k < values.size(); ++k) {
        values[k] = later[k] * (1.0 - weight) + earlier[k] * weight;
    }
    return values;
}

class CacheNodeTest : public BakeScene {
protected:
    // The base fixture is set up first because the nodes are created in its scene. The source gets
    // its mesh before the cache is connected, and the cache takes its time from the scene's clock,
    // so viewFrame moves it.
    void SetUp() override {
        BakeScene::SetUp();
        source = create("mesh", "sourceShape");
        setSource(polygonMesh(4));
        cache = create("wfCache", "cache");
        ASSERT_TRUE(run("connectAttr sourceShape.outMesh cache.input; connectAttr time1.outTime cache.time"));
    }

    void setSource(const MObject& mesh) const { ASSERT_TRUE(plug(source, "inMesh").setValue(mesh)); }

    // A bake file of `frames` frames of the stored values.
    std::string writeBakeFile(const std::string& name, std::uint64_t frames, int corners = 4) const {
        std::string bytes;
        for (std::uint64_t frame = 0; frame < frames; ++frame) {
            bytes += bytesOf(storedFrame(frame, corners));
        }
        writeBytes(folder / name, bytes);
        return folder / name;
    }

    // A start time of 1 means that frame 0 of a bake file belongs to scene time 1.
    void useCache(const std::string& name, bool perFrame = false, int startTime = 1) const {
        ASSERT_TRUE(plug(cache, "cacheName").setValue(MString(name.c_str())));
        ASSERT_TRUE(plug(cache, "perFrameCache").setValue(perFrame));
        ASSERT_TRUE(plug(cache, "startTime").setValue(startTime));
    }

    // The points of a mesh plug at a time, x, y and z each, or nothing when it holds no mesh.
    static std::optional<std::vector<double>> pointsAt(const MPlug& meshPlug, double frame) {
        // The clock is moved before the plug is read, since the normal context evaluates at the
        // current time.
        MGlobal::viewFrame(frame);
        MStatus status;
        const MObject mesh = meshPlug.asMObject(MDGContext::fsNormal, &status);
        MPointArray points;
        // An evaluation that fails gives nothing, while a mesh with no vertices gives an empty
        // vector; AMeshWithoutPointsPassesThrough depends on that difference.
        if (!status || !MFnMesh(mesh).getPoints(points)) {
            return std::nullopt;
        }
        std::vector<double> values;
        for (const MPoint& point : points) {
            values.insert(values.end(), {point.x, point.y, point.z});
        }
        return values;
    }
    std::optional<std::vector<double>> playedAt(double frame) const {
        return pointsAt(plug(cache, "output"), frame);
    }

    // Errors are left out here, so the tests check them separately through errors().
    std::vector<std::string> warnings() const {
        std::vector<std::string> texts;
        for (const wfhost::Message& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Warning) {
                texts.push_back(message.text);
            }
        }
        return texts;
    }

    MObject source;
    MObject cache;
};

TEST_F(CacheNodeTest, AttributesInTheirOrder) {
    expectAttributes("wfCache", {{"input", "in", "rws"},
                                 {"startTime", "st", "rws"},
                                 {"time", "t", "rw"},
                                 {"output", "out", "r"},
                                 {"cacheName", "cn", "rws"},
                                 {"perFrameCache", "pfc", "rws"}});
}

TEST_F(CacheNodeTest, ABakeFileShowsTheFrameOfTheTimeBlendedWithTheOneBefore) {
    // Ten frames from time 1 cover times 1 to 10. Time 3.25 lies between stored frames 2 and 3 and
    // takes 0.75 of frame 2; 20 and -100 are held to the last and first frames, without a warning.
    useCache(writeBakeFile("c.bake", 10));
    const struct {
        double time;
        std::vector<double> shown;
    } cases[] = {
        {1.0, storedFrame(0, 4)},  {3.25, blended(storedFrame(3, 4), storedFrame(2, 4), 0.75)},
        {0.5, storedFrame(0, 4)},  {20.0, storedFrame(9, 4)},
        {10.0, storedFrame(9, 4)}, {-100.0, storedFrame(0, 4)},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(playedAt(row.time), row.shown) << row.time;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(CacheNodeTest, ABakeFileThatDoesNotFitIsRefusedAndTriedAgain) {
    const std::string file = folder / "c.bake";
    // 96 bytes of one frame and three more make 99, which is no whole number of frames for four
    // vertices.
    writeBytes(file, bytesOf(storedFrame(0, 4)) + "odd");
    useCache(file);
    playedAt(1.0);
    EXPECT_EQ(warnings(), std::vector<std::string>{file + " : cache does not fit into the geometry"});

    // The file is replaced without touching any attribute of the cache, so a refusal must not be
    // remembered as final.
    writeBakeFile("c.bake", 2);
    EXPECT_EQ(playedAt(2.0), storedFrame(1, 4)) << "the next evaluation opens the file again";

    // An empty file has its own warning, apart from that for a wrong size. The messages are
    // cleared first because the earlier refusal is still in the list.
    writeBytes(file, "");
    wfhost::clearMessages();
    playedAt(1.0);
    EXPECT_EQ(warnings(), std::vector<std::string>{file + " : null cache file"});
}

TEST_F(CacheNodeTest, ABakeFileFoundOnlyBesideTheSceneIsUsedAndRecorded) {
    // At this point the file is neither at the given path nor in the scene's folder, so opening
    // fails with an error rather than a warning.
    useCache("/nowhere/weftrix/c.bake");
    playedAt(1.0);
    EXPECT_EQ(errors(), std::vector<std::string>{"cache: Cache open failed\n"});

    writeBakeFile("c.bake", 3);
    // The scene path gives the cache a folder to search: the file name c.bake is looked up there
    // once the recorded path fails. The attribute then holds the path that was found.
    ASSERT_TRUE(MFileIO::setCurrentFile(MString((folder / "scene.wfa").c_str())));
    EXPECT_EQ(playedAt(2.0), storedFrame(1, 4));
    EXPECT_EQ(std::string(plug(cache, "cacheName").asString().asChar()), folder / "c.bake");
}

TEST_F(CacheNodeTest, ANewVertexCountOrANewBakeUnderTheSameNameIsCheckedAgain) {
    const std::string file = writeBakeFile("c.bake", 10);
    useCache(file);
    EXPECT_EQ(playedAt(20.0), storedFrame(9, 4));

    // 960 bytes are 8 frames of five vertices and no whole number of frames of seven.
    setSource(polygonMesh(7));
    // Seven vertices need 168 bytes a frame, and 960 divided by 168 leaves a remainder.
    playedAt(19.0);
    EXPECT_EQ(warnings(), std::vector<std::string>{file + " : cache does not fit into the geometry"});
    setSource(polygonMesh(5));
    std::vector<double> lastOfFive;
    for (std::uint64_t frame = 0; frame < 10; ++frame) {
        const std::vector<double> values = storedFrame(frame, 4);
        lastOfFive.insert(lastOfFive.end(), values.begin(), values.end());
    }
    // The file holds 10 times 12, or 120, values. Read as frames of 15 they make 8 frames, so
    // dropping the first 7 leaves the 15 values that a time past the end shows.
    lastOfFive.erase(lastOfFive.begin(), lastOfFive.begin() + 7 * 15);
    EXPECT_EQ(playedAt(20.0), lastOfFive);

    setSource(polygonMesh(4));
    EXPECT_EQ(playedAt(1.0), storedFrame(0, 4));
    std::string rebake;
    // The new bake has the same 960 bytes as the old one, so its size cannot tell them apart. Its
    // values start at frame 10, and time 2 must therefore show frame 11.
    for (std::uint64_t frame = 10; frame < 20; ++frame) {
        rebake += bytesOf(storedFrame(frame, 4));
    }
    // A false result means that the write succeeded.
    ASSERT_FALSE(writeFileAtomically(file, {std::as_bytes(std::span(rebake.data(), rebake.size()))}));
    EXPECT_EQ(playedAt(2.0), storedFrame(11, 4)) << "a bake renamed over the held file";
    // This write goes to the file under its own name instead of renaming another over it. Eleven
    // frames now end at index 10, which holds frame 20, so time 20 shows the added frame.
    writeBytes(file, rebake + bytesOf(storedFrame(20, 4)));
    EXPECT_EQ(playedAt(20.0), storedFrame(20, 4)) << "the held file rewritten with one frame more";
}

TEST_F(CacheNodeTest, AMeshWithoutPointsPassesThrough) {
    setSource(meshWithoutPoints());
    for (const bool perFrame : {false, true}) {
        // The named file does not exist, yet neither form may complain: with no vertices there is
        // nothing to play back.
        useCache(folder / "missing", perFrame);
        EXPECT_EQ(playedAt(3.0), std::vector<double>{}) << perFrame;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

TEST_F(CacheNodeTest, AnUnreadableInputIsAnError) {
    // The node has a clock but no mesh connected to its input, so reading the output has to fail
    // on that input.
    ASSERT_TRUE(run("createNode wfCache -n bare; connectAttr time1.outTime bare.time"));
    MGlobal::viewFrame(2.0);
    plug(wfhost::findNode("bare"), "output").asMObject();
    EXPECT_EQ(errors(), std::vector<std::string>{"Node wfCache cannot get value\n"});
}

TEST_F(CacheNodeTest, PerFrameFilesByTheirBaseOrAPickedFile) {
    // The first file is 12 position values followed by 36 others, 384 bytes or 96 a vertex; the
    // second has positions alone, 24 a vertex. Values from frame 99 would show up if more than the
    // leading positions were read, and the blend at 11.5 mixes both sizes.
    writeBytes(folder / "shirt.0012", bytesOf(joined({storedFrame(12, 4), storedFrame(99, 12)})));
    writeBytes(folder / "shirt.0011", bytesOf(storedFrame(11, 4)));
    for (const char* name : {"shirt.0012", "shirt"}) {
        useCache(folder / name, true);
        EXPECT_EQ(playedAt(12.0), storedFrame(12, 4)) << name;
        EXPECT_EQ(playedAt(11.5), blended(storedFrame(12, 4), storedFrame(11, 4), 0.5)) << name;
    }
    // With both files present, 11.25 would take 0.75 of frame 11. Without the earlier one the
    // later frame is shown whole and no warning is given.
    std::filesystem::remove(folder / "shirt.0011");
    EXPECT_EQ(playedAt(11.25), storedFrame(12, 4)) << "no earlier frame: unblended";
    EXPECT_EQ(warnings(), std::vector<std::string>{});

    // The file of frame 12 is still there but does not stand in for 13: a missing frame at or
    // after the time is a warning, unlike a missing earlier one.
    playedAt(13.0);
    EXPECT_EQ(warnings(), std::vector<std::string>{"cache: no per-frame cache at frame 13"});
    wfhost::clearMessages();
    // 3e9 is beyond a 32-bit int, so the frame number must not wrap round to some other file. The
    // rest of the number's text is left open by comparing just the start of the message.
    playedAt(3e9);
    ASSERT_EQ(warnings().size(), 1u) << "a frame beyond any file name";
    EXPECT_TRUE(warnings().front().starts_with("cache: no per-frame cache at frame 3")) << warnings().front();
}

TEST_F(CacheNodeTest, APerFrameFileFitsOnlyWithThePositionsOrTheWholeState) {
    const std::string name = folder / "shirt";
    useCache(name, true);
    const struct {
        std::size_t bytesPerVertex;
        bool fits;
    } cases[] = {{96, true}, {24, true}, {0, false}, {30, false}, {48, false}, {104, false}};
    for (const auto& row : cases) {
        // Zero bytes read as doubles are 0.0, so the sizes that fit show twelve zeros. The warning
        // names the base the user set, not the numbered file.
        writeBytes(name + ".0004", std::string(row.bytesPerVertex * 4, '\0'));
        wfhost::clearMessages();
        const std::optional<std::vector<double>> played = playedAt(4.0);
        const std::vector<std::string> refused{name + " : cache does not fit into the geometry"};
        EXPECT_EQ(warnings(), row.fits ? std::vector<std::string>{} : refused)
            << row.bytesPerVertex << "n bytes";
        if (row.fits) {
            EXPECT_EQ(played, std::vector<double>(12, 0.0)) << row.bytesPerVertex << "n bytes";
        }
    }
}

TEST_F(CacheNodeTest, PerFrameWithoutANameShowsNothingAndSaysNothing) {
    useCache("", true);
    playedAt(4.0);
    EXPECT_EQ(warnings(), std::vector<std::string>{});
    EXPECT_EQ(errors(), std::vector<std::string>{});
}

// A keyed mesh baked in either form and played back: its own points at whole frames, linear blends of two
// frames between them.
TEST_F(CacheNodeTest, ABakePlaysBackBitForBit) {
    // The curves move the x of vertex 0 and the z of vertex 2, with values such as 0.7 and 0.1
    // that have no exact binary form. A detour through text or single precision would change their
    // bits.
    ASSERT_TRUE(
        run("createNode animCurveTL -n key0; createNode animCurveTL -n key2; "
            "setAttr -s 3 \"key0.ktv[0:2]\" 1 0 3 0.7 5 -0.3; setAttr -s 2 \"key2.ktv[0:1]\" 1 0.1 5 2.9; "
            "connectAttr key0.output sourceShape.pnts[0].pntx; connectAttr key2.output "
            "sourceShape.pnts[2].pntz"));
    // A source without a mesh makes value() throw, so the test fails there instead of comparing
    // two empty results.
    const auto sourceAt = [&](double frame) { return pointsAt(plug(source, "outMesh"), frame).value(); };
    ASSERT_TRUE(run("wfBake -n sourceShape -s 1 -e 5 -f \"" + (folder / "single") + "\""));
    ASSERT_TRUE(run("wfBake -n sourceShape -s 1 -e 5 -p -f \"" + (folder / "frames") + "\""));
    for (const auto& [name, perFrame] : {std::pair{"single", false}, std::pair{"frames", true}}) {
        useCache(folder / name, perFrame);
        for (const double frame : {1.0, 2.0, 3.0, 4.0, 5.0}) {
            EXPECT_EQ(playedAt(frame), sourceAt(frame)) << name << " at " << frame;
        }
        // The expected points are the blend of the source at frames 3 and 2, not the source at
        // 2.25, as the curve between keys need not be linear.
        EXPECT_EQ(playedAt(2.25), blended(sourceAt(3.0), sourceAt(2.0), 0.75)) << name;
    }
    EXPECT_EQ(warnings(), std::vector<std::string>{});
}

} // namespace
