// The discretizer node through the host: point counts, seams, pattern ids, curve lists, messages, the tube.
#include "GarmentScene.h"

#include "geometry/wfMeshData.h"
#include "solver/wfSolverAPI.h"

#include <maya/MFnPluginData.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

using Kind = wfhost::Message::Kind;

// Builds small garments by node name and reads back what the discretizer computes. Patterns and
// seams have to exist before discretizer() connects them, and nothing is evaluated until record()
// or curveVertexIds() reads a plug, so messages are checked after such a read.
class DiscretizerNodeTest : public GarmentScene {
protected:
    // A pattern node `name` fed by curve shapes `name` + "c" + k, one per point list.
    static MObject curvesPattern(const std::string& name, const std::vector<std::vector<MPoint>>& curves) {
        std::vector<std::string> names;
        for (std::size_t k = 0; k < curves.size(); ++k) {
            names.push_back(name + "c" + std::to_string(k));
            curveShape(names.back(), curves[k]);
        }
        return pattern(name, names);
    }
    // A pattern of straight curves from each corner to the next, the last back to the first.
    static MObject polygonPattern(const std::string& name, const std::vector<MPoint>& corners) {
        // An empty corner list gives a pattern without curves, since the loop with its modulo
        // never runs. Tests use that for a pattern to be skipped.
        std::vector<std::vector<MPoint>> curves;
        for (std::size_t k = 0; k < corners.size(); ++k)
            curves.push_back({corners[k], corners[(k + 1) % corners.size()]});
        return curvesPattern(name, curves);
    }
    // As a polygonPattern this gives curve 0 along the bottom, 1 up the right side, 2 along the
    // top and 3 down the left side. Seams refer to these indices.
    static std::vector<MPoint> rectangle(double width, double height, double z = 0.0) {
        return {{0, 0, z}, {width, 0, z}, {width, height, z}, {0, height, z}};
    }
    // The position in each list becomes the logical index of the input, and so the pattern's id.
    // The node's name is fixed, so a scene holds one garment at a time.
    static MObject discretizer(const std::vector<std::string>& patterns,
                               const std::vector<std::string>& seams = {}) {
        const MObject created = node("wfDiscretizer", "garment");
        for (std::size_t i = 0; i < patterns.size(); ++i)
            run("connectAttr " + patterns[i] + ".output garment.inputPattern[" + std::to_string(i) + "]");
        for (std::size_t s = 0; s < seams.size(); ++s)
            run("connectAttr " + seams[s] + ".output garment.inputSeam[" + std::to_string(s) + "]");
        return created;
    }
    // A seam node joining the curve at logical index `curve1` of one pattern to `curve2` of another.
    static void seam(const std::string& name, const std::string& pattern1, int curve1,
                     const std::string& pattern2, int curve2, double creaseAngle = 0.0) {
        plug(node("wfSeamShape", name), "creaseAngle").setValue(creaseAngle);
        run("connectAttr " + pattern1 + ".inputCurve[" + std::to_string(curve1) + "] " + name +
            ".inputCurve1");
        run("connectAttr " + pattern2 + ".inputCurve[" + std::to_string(curve2) + "] " + name +
            ".inputCurve2");
    }
    // The evaluated record, or null when the evaluation failed.
    static const MeshGeometry* record(const MObject& discretizerNode) {
        MStatus status;
        // Reading the plug makes the node evaluate. The pointer returned below belongs to that
        // evaluation's data, so tests call record() again after changing an input.
        const MObject data = plug(discretizerNode, "output").asMObject(MDGContext::fsNormal, &status);
        if (!status || data.isNull())
            return nullptr;
        const auto* mesh = dynamic_cast<wfMeshData*>(MFnPluginData(data).data());
        return mesh != nullptr ? mesh->geometry : nullptr;
    }
    static std::vector<int> curveVertexIds(const MObject& discretizerNode, unsigned curve) {
        const MPlug element = plug(discretizerNode, "curveVeritcesInfoArray").elementByLogicalIndex(curve);
        return intArray(element.child(1).asMObject());
    }
};

// The expected counts are length / 5 times the scale, rounded, at the node's initial resolution:
// 13 gives 2.6, so 3, and 12 gives 2.4, so 2. An outline of three or more curves allows 1 as the
// least count, while one or two curves need 3 each, so that the outline still encloses an area.
TEST_F(DiscretizerNodeTest, PointCountsFollowLengthScaleAndResolution) {
    struct Case {
        const char* name;
        std::vector<std::vector<MPoint>> curves;
        double resolutionScale;
        std::vector<int> expectedCounts;
    };
    const Case cases[] = {
        {"lengths 100, 13, 12 and 0",
         {{{0, 0, 0}, {100, 0, 0}},
          {{100, 0, 0}, {100, 13, 0}},
          {{100, 13, 0}, {88, 13, 0}},
          {{88, 13, 0}, {88, 13, 0}},
          {{88, 13, 0}, {0, 0, 0}}},
         1.0,
         {20, 3, 2, 1, 18}},
        {"scale 0 gives 1",
         {{{0, 0, 0}, {100, 0, 0}}, {{100, 0, 0}, {100, 13, 0}}, {{100, 13, 0}, {0, 0, 0}}},
         0.0,
         {1, 1, 1}},
        {"250 at scale 0.5",
         {{{0, 0, 0}, {250, 0, 0}}, {{250, 0, 0}, {250, 250, 0}}, {{250, 250, 0}, {0, 0, 0}}},
         0.5,
         {25, 25, 35}},
        {"two curves: 12 gets 3", {{{0, 0, 0}, {12, 0, 0}}, {{12, 0, 0}, {6, 5, 0}, {0, 0, 0}}}, 1.0, {3, 3}},
        {"two curves: 13 gets 3",
         {{{0, 0, 0}, {13, 0, 0}}, {{13, 0, 0}, {6.5, 10, 0}, {0, 0, 0}}},
         1.0,
         {3, 5}},
        {"two curves: 0 gets 3",
         {{{0, 0, 0}, {0, 0, 0}}, {{0, 0, 0}, {10, 0, 0}, {5, 8, 0}, {0, 0, 0}}},
         1.0,
         {3, 6}},
        {"one curve of length 0 gets 3", {{{5, 5, 0}, {5, 5, 0}}}, 1.0, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the names "panel" and "garment", so the scene is set up anew for each
        // one.
        SetUp();
        plug(curvesPattern("panel", c.curves), "resolutionScale").setValue(c.resolutionScale);
        const MObject garment = discretizer({"panel"});
        ASSERT_NE(record(garment), nullptr);
        // A curve's list includes both its end points, hence one more id than its count.
        for (unsigned k = 0; k < c.expectedCounts.size(); ++k)
            EXPECT_EQ(curveVertexIds(garment, k).size(), c.expectedCounts[k] + 1u) << "curve " << k;
    }
}

TEST_F(DiscretizerNodeTest, SeamRaisesTheSmallerCountAndSkippedPatternsKeepTheirIds) {
    polygonPattern("narrow", rectangle(35, 50));
    // Takes pattern id 1 but yields no triangles, so "wide" must still come out as id 2.
    polygonPattern("empty", {});
    polygonPattern("wide", rectangle(60, 50, 10));
    seam("hem", "narrow", 0, "wide", 0);
    const MObject garment = discretizer({"narrow", "empty", "wide"}, {"hem"});
    const MeshGeometry* mesh = record(garment);
    ASSERT_NE(mesh, nullptr);
    // Length 35 gives 7 and length 60 gives 12. The seam lifts the narrow side to 12, which makes
    // 13 ids with both ends.
    EXPECT_EQ(curveVertexIds(garment, 0).size(), 13u);
    // Curve numbers run on across the patterns: 0 to 3 are narrow's, the empty pattern adds none,
    // and 4 is the first of wide.
    EXPECT_EQ(curveVertexIds(garment, 4), curveVertexIds(garment, 0)) << "sewn onto the kept vertices";
    EXPECT_EQ(mesh->patternCount, 3);
    EXPECT_EQ(std::set<int>(mesh->trianglePatterns.begin(), mesh->trianglePatterns.end()),
              (std::set<int>{0, 2}));
    // The pairs lie flat in one array, two entries for each of the 13 sewn vertices.
    EXPECT_EQ(mesh->weldPairs.size(), 2 * 13u);
    EXPECT_TRUE(messages(Kind::Warning).empty());
    EXPECT_TRUE(messages(Kind::Error).empty());
}

TEST_F(DiscretizerNodeTest, CurveInfoBeyondTheCurvesKeepsItsValues) {
    polygonPattern("pentagon", {{0, 0, 0}, {20, 0, 0}, {25, 15, 0}, {10, 25, 0}, {-5, 15, 0}});
    polygonPattern("triangle", {{40, 0, 0}, {60, 0, 0}, {50, 20, 0}});
    const MObject garment = discretizer({"pentagon", "triangle"});
    ASSERT_NE(record(garment), nullptr);
    std::vector<std::vector<int>> before;
    // The pentagon owns entries 0 to 4 and the triangle 5 to 7.
    for (unsigned k = 0; k < 8; ++k)
        before.push_back(curveVertexIds(garment, k));
    run("disconnectAttr triangle.output garment.inputPattern[1]");
    // This read brings the evaluation without the triangle. Entries 5 to 7 must then still hold
    // the triangle's old ids.
    const MeshGeometry* pentagonAlone = record(garment);
    ASSERT_NE(pentagonAlone, nullptr);
    EXPECT_EQ(pentagonAlone->patternCount, 1) << "evaluated again without the triangle";
    for (unsigned k = 0; k < 8; ++k)
        EXPECT_EQ(curveVertexIds(garment, k), before[k]) << k;
}

TEST_F(DiscretizerNodeTest, FailedDiscretizationsReportTheNodeAndWriteNothing) {
    struct Case {
        const char* name;
        // A function rather than a ready node, because the nodes must be made after the SetUp of
        // their own case and not while the table is filled.
        std::function<MObject()> build;
        // Part of the one warning expected, or null for none.
        const char* warning;
    };
    const Case cases[] = {
        {"no pattern connected", [] { return discretizer({}); }, nullptr},
        {"only a pattern without curves, and a seam elsewhere",
         [] {
             // The seam joins two patterns that are not connected to the garment. With no curves
             // to work on the node fails first, so no warning about the seam is expected.
             polygonPattern("empty", {});
             polygonPattern("front", rectangle(10, 10));
             polygonPattern("back", rectangle(10, 10, 5));
             seam("hem", "front", 0, "back", 0);
             return discretizer({"empty"}, {"hem"});
         },
         nullptr},
        {"a point count past the limit",
         [] {
             polygonPattern("panel", rectangle(100, 100));
             const MObject garment = discretizer({"panel"});
             // A side of length 100 would need about as many points as the resolution says, here
             // the largest int. The warning names the first curve of the panel.
             plug(garment, "resolution").setValue(2147483647);
             return garment;
         },
         "panelc0: too many boundary points; lower the resolution or resolutionScale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const MObject garment = c.build();
        // Has to come before the message checks, since this read is what runs the node and
        // produces them.
        EXPECT_EQ(record(garment), nullptr);
        EXPECT_EQ(messages(Kind::Error),
                  std::vector<std::string>{"garment: Error in discretizing patterns: Failure"});
        const std::vector<std::string> warnings = messages(Kind::Warning);
        if (c.warning == nullptr) {
            EXPECT_TRUE(warnings.empty());
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        }
        // No element was created, so a failed evaluation leaves the curve info untouched.
        EXPECT_EQ(plug(garment, "curveVeritcesInfoArray").numElements(), 0u);
    }
}

// Counts are made equal once per seam, in seam order: the hem raises the narrow curve to 12 after the dart
// made it and the small curve 7, so the dart no longer fits and is refused; the stray seam joins a pattern
// of another garment.
TEST_F(DiscretizerNodeTest, SeamsThatCannotBeSewnAreReportedAndTheRestAreSewn) {
    polygonPattern("small", rectangle(10, 10, 20));
    polygonPattern("narrow", rectangle(35, 50));
    polygonPattern("wide", rectangle(60, 50, 10));
    polygonPattern("elsewhere", rectangle(10, 10, 5));
    seam("dart", "small", 0, "narrow", 0);
    seam("hem", "narrow", 0, "wide", 0);
    seam("stray", "small", 2, "elsewhere", 0);
    const MObject garment = discretizer({"small", "narrow", "wide"}, {"dart", "hem", "stray"});
    ASSERT_NE(record(garment), nullptr);
    // Exactly one error and one warning, each naming its seam. Neither stops the evaluation, as
    // the record above exists.
    EXPECT_EQ(messages(Kind::Error),
              std::vector<std::string>{"dart caused topological error. Try 'Invert Seam "
                                       "Direction' of the nearby seams"});
    EXPECT_EQ(messages(Kind::Warning), std::vector<std::string>{"stray is not a valid seam"});
    // Length 10 gives 2, which the dart raises to narrow's 7, so 8 ids. The later rise of narrow
    // to 12 does not reach back to this curve.
    EXPECT_EQ(curveVertexIds(garment, 0).size(), 8u);
    EXPECT_EQ(curveVertexIds(garment, 4).size(), 13u);
    // Curves 0 to 3 are small's, 4 to 7 narrow's and 8 to 11 wide's, so 8 and 4 are the two sides
    // of the hem.
    EXPECT_EQ(curveVertexIds(garment, 8), curveVertexIds(garment, 4)) << "the hem is sewn";
}

TEST_F(DiscretizerNodeTest, DegenerateOutlineSewsWithoutCrashing) {
    curvesPattern("point", {{{5, 5, 0}, {5, 5, 0}}, {{5, 5, 0}, {5, 5, 0}}, {{5, 5, 0}, {5, 5, 0}}});
    polygonPattern("panel", rectangle(20, 20));
    // The panel's side of length 20 asks for 4 points, and the seam asks the same of a curve whose
    // points all coincide. Only the existence of a record is checked.
    seam("odd", "point", 0, "panel", 0);
    const MObject garment = discretizer({"point", "panel"}, {"odd"});
    EXPECT_NE(record(garment), nullptr);
}

// Two panels of 50 by 100 are joined along both long sides. Each long side has 20 edges and each
// short side 10, and the counts below follow from these.
TEST_F(DiscretizerNodeTest, TubeIsManifoldKeepsItsUVsAndGoesIntoTheSolver) {
    polygonPattern("front", rectangle(50, 100));
    polygonPattern("back", rectangle(50, 100, 10));
    seam("right", "front", 1, "back", 1, 0.25);
    seam("left", "front", 3, "back", 3, 0.25);
    const MObject garment = discretizer({"front", "back"}, {"right", "left"});
    const MeshGeometry* mesh = record(garment);
    ASSERT_NE(mesh, nullptr);
    // UV indices follow the vertices before welding, while `triangles` uses the welded ones. Equal
    // arrays in the second check would mean that the two sides of a seam share UVs.
    EXPECT_EQ(mesh->triangleUVs, mesh->polygonVertices);
    EXPECT_NE(mesh->triangleUVs, mesh->triangles) << "the seam sides keep their own UVs";
    // Counts the triangles at each edge. A manifold surface has one at a border and two inside,
    // and at() throws if an edge index is out of range.
    std::vector<int> facesPerEdge(mesh->edgeCount(), 0);
    for (const int edge : mesh->triangleEdges)
        ++facesPerEdge.at(edge);
    EXPECT_TRUE(std::all_of(facesPerEdge.begin(), facesPerEdge.end(),
                            [](int faces) { return faces == 1 || faces == 2; }));
    // Two rims, each made of two panel sides with 10 edges: 40 open edges. A seam left unsewn
    // would add its own edges to these.
    EXPECT_EQ(std::count(facesPerEdge.begin(), facesPerEdge.end(), 1), 2 * 2 * 10)
        << "only the rims are open";
    // Steps over the flat pairs two at a time. Both vertices of a pair must sit at exactly the
    // same place, so the comparison has no tolerance.
    for (std::size_t k = 0; k < mesh->weldPairs.size(); k += 2)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(mesh->positions[3 * mesh->weldPairs[k] + axis],
                      mesh->positions[3 * mesh->weldPairs[k + 1] + axis]);
    // Both seams carry the crease angle on their 20 edges. 0.25 is exact in binary, so it can be
    // counted by equality.
    EXPECT_EQ(std::count(mesh->facePairRestAngles.begin(), mesh->facePairRestAngles.end(), 0.25), 2 * 20);
    MeshGeometry merged;
    merged.append(*mesh, 0);
    wfSolverAPI solver;
    EXPECT_TRUE(solver.setupMesh(merged));
    // A copy, because the next evaluation may replace the record that `mesh` points to.
    const std::vector<double> positions = mesh->positions;
    // Changing the value and setting it back makes the node compute again. Nothing is read in
    // between, so that evaluation sees 20.
    plug(garment, "resolution").setValue(21);
    plug(garment, "resolution").setValue(20);
    EXPECT_EQ(record(garment)->positions, positions) << "the same garment, bit for bit";
}

} // namespace
