// The skirt example as a user runs it through weftrix: it rests on its cone without entering it or crossing
// itself, settles, and gives the same files on 1 and 8 threads and after a save and reopen.
#include "PluginOnce.h"
#include "tests/support/ColliderPenetration.h"
#include "tests/support/PenetrationCount.h"
#include "tests/support/ProgramRun.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MPointArray.h>

#include <wfhost/HostControl.h>

#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Comes from a macro. It must be at least 10, since the settling test compares the last ten frames
// each with the one before: with 10, the first pair is frames 0 and 1.
constexpr int kLastFrame = SKIRT_TEST_LAST_FRAME;

// Runs weftrix with `threads` OpenMP threads on a scene, writing the skirt's mesh of every frame.
ProgramRun runWeftrix(const fs::path& scene, const fs::path& objFolder, int threads) {
    // Waiting threads sleep, so that a loaded machine does not stall every parallel loop on a preempted
    // spinner; the results do not depend on it.
    const std::string command = "OMP_WAIT_POLICY=passive OMP_NUM_THREADS=" + std::to_string(threads) + " " +
                                WEFTRIX_PATH + " --plugin-path " +
                                fs::path(WEFTRIX_PLUGIN_PATH).parent_path().string() + " --start 0 --end " +
                                std::to_string(kLastFrame) + " --mesh skirtShape.outMesh --out " +
                                objFolder.string() + " " + scene.string();
    return runProgram(command);
}

// Reads in binary so that the comparison sees the exact bytes. A file that cannot be opened gives
// an empty string, which callers have to rule out.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path objPath(const fs::path& folder, int frame) {
    char name[48];
    // Has to match the names weftrix writes, with the frame padded to four digits: frame 7 is
    // skirtShape.outMesh.0007.obj.
    std::snprintf(name, sizeof name, "skirtShape.outMesh.%04d.obj", frame);
    return folder / name;
}

// A mesh as positions, its polygons cut into fans, and its edges once each.
struct TriangleMesh {
    std::vector<double> positions;
    std::vector<int> triangles;
    std::vector<int> edges;

    // Cuts a polygon into triangles that share its first corner: 0 1 2 3 becomes 0 1 2 and 0 2 3.
    // The edges come from the outline alone, so the diagonal 0-2 is not among them. Writing the
    // loop bound as k + 1 < size keeps the unsigned arithmetic from wrapping for an empty list.
    void addPolygon(const std::vector<int>& corners) {
        for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
            triangles.insert(triangles.end(), {corners[0], corners[k], corners[k + 1]});
        }
        for (std::size_t k = 0; k < corners.size(); ++k) {
            const int a = corners[k], b = corners[(k + 1) % corners.size()];
            // Neighbouring polygons usually run along a shared edge in opposite directions.
            // Ordering the two indices makes 3-7 and 7-3 the same key, so the edge is stored once.
            if (seen.insert({std::min(a, b), std::max(a, b)}).second) {
                edges.insert(edges.end(), {a, b});
            }
        }
    }

private:
    std::set<std::pair<int, int>> seen;
};

// Reads only the v and f lines and skips the rest. A missing file yields an empty mesh and no
// error, so the tests check the sizes before they trust a count of zero.
TriangleMesh readObj(const fs::path& path) {
    TriangleMesh mesh;
    std::istringstream lines(fileText(path));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            double x = 0.0, y = 0.0, z = 0.0;
            words >> x >> y >> z;
            mesh.positions.insert(mesh.positions.end(), {x, y, z});
        } else if (kind == "f") {
            std::vector<int> corners;
            // Stops at the first word that is not an integer, which suits the plain "f 1 2 3 4"
            // lines that weftrix writes.
            for (int corner = 0; words >> corner;) {
                // OBJ indices start at 1, those of the positions array at 0.
                corners.push_back(corner - 1);
            }
            mesh.addPolygon(corners);
        }
    }
    return mesh;
}

// The cone of the scene open in the host, in world space.
TriangleMesh coneOfOpenScene() {
    MPlug world =
        MFnDependencyNode(wfhost::findNode("coneShape")).findPlug("worldMesh").elementByLogicalIndex(0);
    const MFnMesh cone(world.asMObject());
    MPointArray points;
    cone.getPoints(points, MSpace::kWorld);
    TriangleMesh mesh;
    for (unsigned i = 0; i < points.length(); ++i) {
        mesh.positions.insert(mesh.positions.end(), {points[i].x, points[i].y, points[i].z});
    }
    for (int polygon = 0; polygon < cone.numPolygons(); ++polygon) {
        MIntArray corners;
        cone.getPolygonVertices(polygon, corners);
        // Copies the host's array through a pointer to its first element, so the polygon must have
        // at least one corner.
        mesh.addPolygon(std::vector<int>(&corners[0], &corners[0] + corners.length()));
    }
    return mesh;
}

// Returns void because ASSERT_TRUE needs that. A failure is recorded and ends this function only,
// not its caller.
void setPlug(const char* node, const char* attribute, const MString& value) {
    ASSERT_TRUE(MFnDependencyNode(wfhost::findNode(node)).findPlug(attribute).setValue(value)) << attribute;
}

// The example opened in the host, its states kept in `cacheFolder`, saved as `scene`.
void saveExample(const fs::path& cacheFolder, const fs::path& scene) {
    fs::create_directories(cacheFolder);
    // Opens the original example each time, so nothing set for an earlier copy carries over into
    // the next.
    ASSERT_TRUE(MFileIO::open(MString(SKIRT_SCENE_PATH)));
    // A resolution of 0 or less keeps the one stored in the example.
    if (SKIRT_TEST_RESOLUTION > 0) {
        ASSERT_TRUE(MGlobal::executeCommand("setAttr skirtDiscretizer.res " +
                                            MString(std::to_string(SKIRT_TEST_RESOLUTION).c_str())));
    }
    setPlug("skirtClothShape", "cacheFolder", MString(cacheFolder.c_str()));
    // This name is the start of the state files' names, the "skirt." that removeStateFiles looks
    // for.
    setPlug("skirtClothShape", "cacheName", "skirt");
    ASSERT_TRUE(MFileIO::saveAs(MString(scene.c_str())));
}

// Every file whose name starts with "skirt." in the folder, the saved scenes excepted.
void removeStateFiles(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 can match only at the start of the name. The scene files,
        // scene.wfa and reopened.wfa, do not start that way and stay.
        if (name.rfind("skirt.", 0) == 0) {
            fs::remove(entry.path());
        }
    }
}

// Three runs shared by the tests: 8 threads, 1 thread, and 8 threads again on the first scene saved again
// after reopening, with its state files removed so that it simulates rather than replays.
class SkirtSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        loadPluginOnce();
        root = fs::temp_directory_path() / ("weftrix-skirt-" + std::to_string(::getpid()));
        saveExample(root / "eight", root / "eight" / "scene.wfa");
        // Needs the example to be open in the host, as it still is after the save above.
        cone = coneOfOpenScene();
        // A cache folder of its own, so that the run on one thread has to simulate and cannot
        // replay the states of the run on eight.
        saveExample(root / "one", root / "one" / "scene.wfa");
        eight = runWeftrix(root / "eight" / "scene.wfa", root / "eightObj", 8);
        one = runWeftrix(root / "one" / "scene.wfa", root / "oneObj", 1);
        ASSERT_TRUE(MFileIO::open(MString((root / "eight" / "scene.wfa").c_str())));
        ASSERT_TRUE(MFileIO::saveAs(MString((root / "eight" / "reopened.wfa").c_str())));
        // The reopened scene still names this folder as its cache, which the first run has filled.
        // The files must go after that run has ended and before the next one starts.
        removeStateFiles(root / "eight");
        reopened = runWeftrix(root / "eight" / "reopened.wfa", root / "reopenedObj", 8);
    }
    static void TearDownTestSuite() {
        wfhost::resetScene();
        fs::remove_all(root);
    }

    static inline fs::path root;
    static inline TriangleMesh cone;
    static inline ProgramRun eight;
    static inline ProgramRun one;
    static inline ProgramRun reopened;
};

TEST_F(SkirtSceneTest, EveryRunWritesEveryFrameAndOneStatisticsLinePerSimulatedFrame) {
    for (const auto& [name, run] :
         {std::pair{"8 threads", &eight}, {"1 thread", &one}, {"reopened", &reopened}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(run->status, 0) << run->output;
        // One line fewer than there are frames, because frame 0 is not simulated: a range of 0 to
        // 10 gives 11 files and 10 lines. The count also shows that the reopened scene simulated
        // and did not replay.
        EXPECT_EQ(occurrences(run->output, "solverShape FRAME "), kLastFrame);
        // Leaving out the first letter matches both "Error" and "error"; the next check does the
        // same for warnings.
        EXPECT_THAT(run->output, ::testing::Not(::testing::HasSubstr("rror"))) << run->output;
        EXPECT_THAT(run->output, ::testing::Not(::testing::HasSubstr("arning"))) << run->output;
    }
    EXPECT_THAT(eight.output, ::testing::HasSubstr("solverShape FRAME 1:"));
    EXPECT_THAT(eight.output, ::testing::Not(::testing::HasSubstr("solverShape FRAME 0:")))
        << "frame 0 is the initial state";
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        EXPECT_TRUE(fs::exists(objPath(root / "eightObj", frame))) << frame;
    }
}

TEST_F(SkirtSceneTest, TheSkirtNeverEntersTheConeNorCrossesItsSurface) {
    const TriangleMesh first = readObj(objPath(root / "eightObj", 0));
    // The list holds three indices per triangle, so more than 300 entries means more than 100
    // triangles.
    ASSERT_GT(first.triangles.size(), 300u) << "a garment of some size";
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        const TriangleMesh skirt = readObj(objPath(root / "eightObj", frame));
        // Stops at a frame whose file is missing or cut short. An empty mesh would otherwise have
        // no point inside and no edge through the cone, and pass.
        ASSERT_EQ(skirt.positions.size(), first.positions.size()) << frame;
        EXPECT_EQ(countPointsInsideClosedMesh(skirt.positions, cone.positions, cone.triangles), 0)
            << "frame " << frame;
        // Needed besides the point test, since an edge can pass through the cone while both its
        // ends lie outside.
        EXPECT_EQ(countEdgesThroughTriangles(skirt.positions, skirt.edges, cone.positions, cone.triangles), 0)
            << "frame " << frame;
    }
}

TEST_F(SkirtSceneTest, TheSkirtHangsOnTheConeSettledAndUncrossed) {
    const TriangleMesh last = readObj(objPath(root / "eightObj", kLastFrame));
    EXPECT_EQ(countIntersectingTrianglePairs(last.positions, last.triangles), 0);
    // Coordinates are stored as x, y, z in turn, so index 1 is the height of the first vertex and
    // each step of 3 reaches the next height.
    double lowest = last.positions[1];
    for (std::size_t i = 1; i < last.positions.size(); i += 3) {
        lowest = std::min(lowest, last.positions[i]);
    }
    EXPECT_GT(lowest, 0.0) << "held above the ground by the cone";
    for (int frame = kLastFrame - 9; frame <= kLastFrame; ++frame) {
        const TriangleMesh before = readObj(objPath(root / "eightObj", frame - 1));
        const TriangleMesh after = readObj(objPath(root / "eightObj", frame));
        double largest = 0.0;
        for (std::size_t i = 0; i < after.positions.size(); i += 3) {
            // The distance each vertex moved between the two frames. Taking the largest means one
            // restless vertex is enough to fail, where an average would hide it.
            largest = std::max(largest, std::hypot(after.positions[i] - before.positions[i],
                                                   after.positions[i + 1] - before.positions[i + 1],
                                                   after.positions[i + 2] - before.positions[i + 2]));
        }
        EXPECT_LE(largest, 0.1) << "cm moved into frame " << frame;
    }
}

TEST_F(SkirtSceneTest, FilesAreTheSameOnOneThreadAndAfterReopeningTheSavedScene) {
    for (int frame = 0; frame <= kLastFrame; ++frame) {
        const std::string expected = fileText(objPath(root / "eightObj", frame));
        // Two missing files would both read as empty text and compare equal.
        ASSERT_FALSE(expected.empty()) << frame;
        EXPECT_EQ(fileText(objPath(root / "oneObj", frame)), expected) << "1 thread, frame " << frame;
        EXPECT_EQ(fileText(objPath(root / "reopenedObj", frame)), expected) << "reopened, frame " << frame;
    }
}

// The checks themselves: a point in the cone and an edge through its side are seen.
TEST_F(SkirtSceneTest, ThePenetrationChecksSeeWhatTheyLookFor) {
    // The tests above expect counts of zero, which a check that never finds anything would also
    // give. Each case is two points joined by one edge, with the counts it must produce. In the
    // last one both ends lie outside at x = -40 and 40, so no point is inside, and the edge counts
    // once although it enters and leaves the cone.
    const struct {
        const char* name;
        std::vector<double> points;
        int inside;
        int through;
    } cases[] = {
        {"outside, edge beside", {0, 100, 0, 40, 100, 0}, 0, 0},
        {"from inside up past the apex", {0, 45, 0, 0, 95, 0}, 1, 1},
        {"inside and outside", {0, 10, 0, 40, 10, 0}, 1, 1},
        {"edge through the cone", {-40, 10, 0, 40, 10, 0}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(countPointsInsideClosedMesh(c.points, cone.positions, cone.triangles), c.inside);
        EXPECT_EQ(countEdgesThroughTriangles(c.points, {0, 1}, cone.positions, cone.triangles), c.through);
    }
}

} // namespace
