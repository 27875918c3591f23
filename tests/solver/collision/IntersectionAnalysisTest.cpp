// The intersection analysis on cloth that passes through itself: paths closed on themselves or turned
// around at the boundary, the regions each path cuts off, the pair states read from them, and the same
// result at every thread count.
#include <climits>
#include <cmath>
#include <random>

#include <gtest/gtest.h>
#include <omp.h>

#include "solver/wfSolverAPI.h"
#include "tests/solver/collision/DetectorScenes.h"
#include "tests/solver/collision/TangledScenes.h"

namespace {

#ifdef WEFTRIX_SANITIZE
// Odd in both builds, so that a column of vertices lies at x = 0.5 and the sheet has a centre
// vertex: 8 * 17 + 8 = 144 here, 10 * 21 + 10 = 220 with the larger side.
constexpr int kSide = 17;
#else
constexpr int kSide = 21;
#endif

using LabelList = Array<int> RegionLabels::*;

// The member pointer picks one of the three letters, so that a test can choose the letter at run
// time. The copy lets a whole label list be compared and printed.
std::vector<int> labelsOf(const RegionLabels& record, LabelList list) {
    const Array<int>& labels = record.*list;
    return std::vector<int>(labels.items(), labels.items() + labels.count());
}

// A separator carries the first index past the end in both fields, which no real crossing can
// have. The shared vertex markers use triangleCount + 1 instead and are not matched here.
bool isSeparator(const ClothSolver& solver, const intersection& entry) {
    return entry.triangle == solver.triangleCount && entry.edge == solver.edgeCount;
}

bool sameCrossing(const intersection& a, const intersection& b) {
    return a.triangle == b.triangle && a.edge == b.edge;
}

// Looks up the current buffer at each call, because a step may switch it. The index is widened
// before it is used, so that 3 * v cannot overflow an int.
const double* position(const ClothSolver& solver, int v) {
    return &solver.positionBuffers[solver.currentBuffer][3 * static_cast<std::size_t>(v)];
}

// A triangle all of whose corners satisfy `keep`, or -1.
template <typename Keep> int triangleWhere(const ClothSolver& solver, Keep keep) {
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corner = &solver.triangles[3 * t];
        if (keep(corner[0]) && keep(corner[1]) && keep(corner[2])) {
            return t;
        }
    }
    return -1;
}

// Returns the lowest matching edge, or -1. The ends arrive in stored order, so a predicate should
// not depend on which of them comes first.
template <typename Keep> int edgeWhere(const ClothSolver& solver, Keep keep) {
    for (int e = 0; e < solver.edgeCount; ++e) {
        if (keep(solver.edges[2 * e], solver.edges[2 * e + 1])) {
            return e;
        }
    }
    return -1;
}

// The dome pushed up through the flat sheet, analysed once.
struct Dome {
    // Sorts the flat sheet's vertices by their distance from the axis at (0.5, 0.5). Those within
    // one cell of the loop go into neither list, as the loop runs between vertices there and the
    // side is not settled by the radius alone.
    Dome() {
        prepareTangledCloth(solver, scene.mesh());
        analyze(solver);
        const double dx = 1.0 / (kSide - 1);
        for (int v = 0; v < flatCount(); ++v) {
            const double* p = position(solver, v);
            const double r = std::hypot(p[0] - 0.5, p[2] - 0.5);
            if (r < scene.loopRadius() - dx) {
                flatInside.push_back(v);
            } else if (r > scene.loopRadius() + dx) {
                flatOutside.push_back(v);
            }
        }
    }
    int flatCount() const { return kSide * kSide; }
    // The flat sheet lies at y = 0, so height alone tells which dome vertices have passed through
    // it. The answer follows the current positions: a test that moves the cloth has to pick its
    // cap elements first.
    bool inCap(int v) const { return v >= flatCount() && position(solver, v)[1] > 0.0; }
    bool inFlatInside(int v) const {
        return std::find(flatInside.begin(), flatInside.end(), v) != flatInside.end();
    }

    DomeScene scene{kSide, 1.0, 3.0};
    ClothSolver solver;
    std::vector<int> flatInside;
    std::vector<int> flatOutside;
};

TEST(IntersectionAnalysis, AClosedLoopIsOnePathEndingWithACopyOfItsStartAndASeparator) {
    Dome dome;
    const SelfCollisionDetector& detector = dome.solver.detector;
    const int n = detector.intersections.count();
    ASSERT_GT(n, 20);
    EXPECT_EQ(detector.pathCount, 1);
    const Array<intersection>& entries = detector.pathEntries;
    // Every intersection once, then the closing copy and the separator.
    ASSERT_EQ(entries.count(), n + 2);
    EXPECT_TRUE(isSeparator(dome.solver, entries.at(n + 1)));
    EXPECT_TRUE(sameCrossing(entries.at(n), entries.at(0)));
    // Separators and shared vertex markers have a triangle index of at least triangleCount, so
    // this shows that the first n entries are all real crossings.
    for (int k = 0; k < n; ++k) {
        EXPECT_LT(entries.at(k).triangle, dome.solver.triangleCount) << k;
    }
    // The sides run parallel to the entries, with a slot for the closing copy and the separator as
    // well.
    EXPECT_EQ(detector.entrySides.count(), entries.count());
    // The path alternates between the sheets: both sides occur.
    int firstSide = 0;
    for (int k = 0; k < n; ++k) {
        firstSide += detector.entrySides.at(k);
    }
    // A path that stayed on one side would sum to 0 or to n.
    EXPECT_GT(firstSide, 0);
    EXPECT_LT(firstSide, n);
}

TEST(IntersectionAnalysis, TheSmallerPartOfEachSheetTakesOneSideOfTheLoop) {
    Dome dome;
    const SelfCollisionDetector& detector = dome.solver.detector;
    ASSERT_FALSE(dome.flatInside.empty());
    // Which letter the flat sheet got depends on which sheet the path started on; the dome's cap gets the
    // other.
    const int centre = (kSide / 2) * kSide + kSide / 2;
    // The centre vertex lies inside the loop, so it must carry a label, and the letter it carries
    // is the one the whole flat sheet uses for this path.
    const bool flatIsA = detector.vertexRecords[centre].labelsA.count() == 1;
    const LabelList flatLetter = flatIsA ? &RegionLabels::labelsA : &RegionLabels::labelsB;
    const LabelList capLetter = flatIsA ? &RegionLabels::labelsB : &RegionLabels::labelsA;
    // A label is the index of the path that cut the region off, and the only path here has index
    // 0.
    const std::vector<int> path = {0};
    const std::vector<int> none;
    for (const int v : dome.flatInside) {
        EXPECT_EQ(labelsOf(detector.vertexRecords[v], flatLetter), path) << v;
        EXPECT_EQ(labelsOf(detector.vertexRecords[v], capLetter), none) << v;
        EXPECT_TRUE(detector.isVertexIntersecting(v));
    }
    for (const int v : dome.flatOutside) {
        const SelfVertexRecord& record = detector.vertexRecords[v];
        EXPECT_TRUE(record.labelsA.count() + record.labelsB.count() + record.labelsC.count() == 0) << v;
        EXPECT_FALSE(detector.isVertexIntersecting(v));
    }
    int capVertices = 0;
    // The dome needs no margin around the loop: a vertex's height decides exactly whether it has
    // passed the flat sheet, so every dome vertex is checked. None may carry the flat sheet's
    // letter or the on-path letter C.
    for (int v = dome.flatCount(); v < dome.solver.vertexCount; ++v) {
        const SelfVertexRecord& record = detector.vertexRecords[v];
        EXPECT_EQ(labelsOf(record, capLetter), dome.inCap(v) ? path : none) << v;
        EXPECT_EQ(labelsOf(record, flatLetter), none) << v;
        EXPECT_EQ(record.labelsC.count(), 0) << v;
        capVertices += dome.inCap(v);
    }
    EXPECT_GT(capVertices, 0);
}

TEST(IntersectionAnalysis, PairsAcrossTheLoopAreInStateOneAndPairsAlongItInStateTwo) {
    Dome dome;
    const ClothSolver& solver = dome.solver;
    const SelfCollisionDetector& detector = solver.detector;
    const int centre = (kSide / 2) * kSide + kSide / 2;
    // Vertex 0 is a corner of the flat sheet, far outside the loop. It shows that a labelled cap
    // triangle alone does not change the state.
    const int farVertex = 0;
    const int capTriangle = triangleWhere(solver, [&](int v) { return dome.inCap(v); });
    ASSERT_GE(capTriangle, 0);
    EXPECT_EQ(detector.intersectionStateVertexTriangle(centre, capTriangle), 1);
    EXPECT_EQ(detector.intersectionStateVertexTriangle(farVertex, capTriangle), 0);

    const int insideEdge =
        edgeWhere(solver, [&](int a, int b) { return dome.inFlatInside(a) && dome.inFlatInside(b); });
    const int capEdge = edgeWhere(solver, [&](int a, int b) { return dome.inCap(a) && dome.inCap(b); });
    // Reads the labels and not the positions, so the border edge is found where the analysis
    // itself ended the region, wherever that falls within the unsettled cell around the loop.
    const auto inRegion = [&](int v) {
        return detector.vertexRecords[v].labelsA.count() + detector.vertexRecords[v].labelsB.count() > 0;
    };
    const int borderEdge = edgeWhere(solver, [&](int a, int b) {
        return a < dome.flatCount() && b < dome.flatCount() && inRegion(a) != inRegion(b);
    });
    ASSERT_GE(insideEdge, 0);
    ASSERT_GE(capEdge, 0);
    ASSERT_GE(borderEdge, 0);
    EXPECT_EQ(detector.intersectionStateEdgeEdge(insideEdge, capEdge), 1);
    // The answer must not depend on which edge is named first.
    EXPECT_EQ(detector.intersectionStateEdgeEdge(capEdge, insideEdge), 1);
    // An edge across the region's border lies partly outside it.
    EXPECT_EQ(detector.intersectionStateEdgeEdge(borderEdge, capEdge), 2);
    // A vertex just outside the flat sheet's region, next to a triangle of it, with a cap triangle.
    const int* borderEnds = &solver.edges[2 * borderEdge];
    // This end carries neither A nor B, just like the far corner, yet the same cap triangle gives
    // it state 2 instead of 0, because the region begins right beside it.
    const int outsideEnd = inRegion(borderEnds[0]) ? borderEnds[1] : borderEnds[0];
    EXPECT_EQ(detector.intersectionStateVertexTriangle(outsideEnd, capTriangle), 2);
}

TEST(IntersectionAnalysis, APathReachingTheBoundaryBothWaysTurnsAroundOnceAtItsStart) {
    const FoldThroughScene scene{kSide, 2.0, 2.3, 0.02};
    ClothSolver solver;
    prepareTangledCloth(solver, scene.mesh());
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    const int n = detector.intersections.count();
    ASSERT_GT(n, 10);
    ASSERT_EQ(detector.pathCount, 1);
    const Array<intersection>& entries = detector.pathEntries;
    // The first direction, a separator, a copy of the start, the other direction and a final separator.
    ASSERT_EQ(entries.count(), n + 3);
    int turn = -1;
    // Stops before the last entry, so the final separator is not counted and `turn` can only be
    // the one between the two directions.
    for (int k = 0; k + 1 < entries.count(); ++k) {
        if (isSeparator(solver, entries.at(k))) {
            EXPECT_EQ(turn, -1) << "a second separator at " << k;
            turn = k;
        }
    }
    // At least one crossing must come before the turn. The second direction then starts again from
    // a copy of the first entry, which accounts for one of the three entries beyond n.
    ASSERT_GT(turn, 0);
    EXPECT_TRUE(sameCrossing(entries.at(turn + 1), entries.at(0)));
    EXPECT_TRUE(isSeparator(solver, entries.at(n + 2)));
    EXPECT_EQ(detector.visited[0], 1) << "the start intersection";

    // The flap is wider than the lower half, so only the lower half is cut in two: its far part takes A,
    // and the flap's triangles it pierces take B.
    const double dx = 1.0 / (kSide - 1);
    int farLowerVertex = -1;
    for (int v = 0; v < solver.vertexCount; ++v) {
        const SelfVertexRecord& record = detector.vertexRecords[v];
        const bool farInLower = !scene.inFlap(v) && position(solver, v)[0] < scene.lineX() - dx;
        // Lower vertices within one cell of the line may fall on either side and are not checked
        // for A. Label B is checked without this margin, as no vertex at all may carry it here.
        if (farInLower || scene.inFlap(v) || position(solver, v)[0] > scene.lineX() + dx) {
            ASSERT_EQ(record.labelsA.count(), farInLower ? 1 : 0) << v;
        }
        ASSERT_EQ(record.labelsB.count(), 0) << v;
        farLowerVertex = farInLower ? v : farLowerVertex;
    }
    ASSERT_GE(farLowerVertex, 0);
    int piercedFlapTriangle = -1;
    // Stops at the first triangle that carries B. The search goes over triangles because the
    // undivided flap gives its letter to pierced triangles alone and to none of its vertices.
    for (int t = 0; t < solver.triangleCount && piercedFlapTriangle < 0; ++t) {
        piercedFlapTriangle = detector.triangleRecords[t].labelsB.count() > 0 ? t : -1;
    }
    ASSERT_GE(piercedFlapTriangle, 0);
    EXPECT_TRUE(scene.inFlap(solver.triangles[3 * piercedFlapTriangle]));
    // The vertex has A and the triangle B from the same path, which makes them a pair across the
    // crossing even though the flap was never cut in two.
    EXPECT_EQ(detector.intersectionStateVertexTriangle(farLowerVertex, piercedFlapTriangle), 1);
}

TEST(IntersectionAnalysis, ACutThatDoesNotSeparateItsSheetLeavesOnlyTheOtherSidesRegion) {
    // The flap is narrower than the lower half: its line ends inside the lower half, which stays whole.
    const FoldThroughScene scene{kSide, 2.0, 2.3, -0.2};
    ClothSolver solver;
    prepareTangledCloth(solver, scene.mesh());
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    ASSERT_EQ(detector.pathCount, 1);
    const double dx = 1.0 / (kSide - 1);
    bool lowerTriangleAcross = false;
    for (int v = 0; v < solver.vertexCount; ++v) {
        const SelfVertexRecord& record = detector.vertexRecords[v];
        // The sheet part that is really cut off takes A here too, although it is now the flap, so
        // again no vertex may carry B.
        ASSERT_EQ(record.labelsB.count(), 0) << v;
        const bool farInFlap = scene.inFlap(v) && position(solver, v)[0] < scene.lineX() - dx;
        // The whole lower half must stay without A, near the line as well. Of the flap only the
        // part more than one cell beyond the line is checked; its other vertices are passed over.
        if (farInFlap || !scene.inFlap(v)) {
            ASSERT_EQ(record.labelsA.count(), farInFlap ? 1 : 0) << v;
        }
    }
    // The pierced triangles of the lower half across from the flap's region take B.
    for (int t = 0; t < solver.triangleCount; ++t) {
        lowerTriangleAcross |=
            !scene.inFlap(solver.triangles[3 * t]) && detector.triangleRecords[t].labelsB.count() > 0;
    }
    EXPECT_TRUE(lowerTriangleAcross);
}

// The arc from the fold back to the fold: the path runs into a fold vertex at both ends, and the region
// the arc cuts off on both halves, joined through the fold between those two vertices, lies on the path.
TEST(IntersectionAnalysis, APathBetweenTwoSharedVerticesPutsTheRegionItEnclosesOnThePath) {
    const FoldedArcScene scene{kSide};
    ClothSolver solver;
    prepareTangledCloth(solver, scene.mesh());
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    ASSERT_GT(detector.intersections.count(), 10);
    ASSERT_EQ(detector.pathCount, 1);
    EXPECT_TRUE(detector.sharedVertexPaths.holdsFromEnd(0));
    std::vector<int> markers;
    for (int k = 0; k < detector.pathEntries.count(); ++k) {
        const intersection& entry = detector.pathEntries.at(k);
        // This entry type marks where a path runs into a vertex shared by both sheets. Its edge
        // field then holds that vertex's index and not an edge, so code that reads entries must
        // test the triangle field first.
        if (entry.triangle == solver.triangleCount + 1) {
            markers.push_back(entry.edge);
        }
    }
    const int foldColumn = (kSide - 1) / 2;
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_NE(markers[0], markers[1]);
    for (const int w : markers) {
        // Vertices are numbered row by row, so the remainder is the column: vertex 220 of a side
        // of 21 lies in column 220 % 21 = 10, the fold.
        EXPECT_EQ(w % kSide, foldColumn) << w;
        EXPECT_EQ(labelsOf(detector.vertexRecords[w], &RegionLabels::labelsC), std::vector<int>{0}) << w;
    }

    // Where a vertex lies against the arc, well inside (-1), well outside (1) or near it (0).
    const double dx = 1.0 / (kSide - 1);
    const auto place = [&](int v) {
        const double* p = position(solver, v);
        // Measures the distance from the fold along the cloth, the same for both halves. Flap
        // vertices were laid down 0.3 cells nearer to the fold, which is added back: with dx =
        // 0.05 a flap vertex at x = 0.315 is 0.5 - 0.315 + 0.015 = 0.2 from it.
        const double fromFold = scene.inFlap(v) ? 0.5 - p[0] + 0.3 * dx : 0.5 - p[0];
        const double where = scene.arcSide(fromFold, p[2]);
        return where < -0.75 ? -1 : (where > 0.75 ? 1 : 0);
    };
    // Indexed by inFlap: 0 counts the lower half and 1 the flap. Both must be above zero at the
    // end, or the region would not reach across the fold.
    int inside[2] = {0, 0};
    int lettered = 0;
    for (int v = 0; v < solver.vertexCount; ++v) {
        const SelfVertexRecord& record = detector.vertexRecords[v];
        lettered += record.labelsA.count() + record.labelsB.count() > 0;
        if (place(v) == 0) {
            continue;
        }
        const bool in = place(v) < 0;
        // Inside vertices carry C with path 0 and no letter, on both halves alike, since the
        // region is one piece joined through the fold and has no opposite side.
        EXPECT_EQ(labelsOf(record, &RegionLabels::labelsC), in ? std::vector<int>{0} : std::vector<int>{})
            << v;
        EXPECT_EQ(record.labelsA.count() + record.labelsB.count(), 0) << v;
        EXPECT_EQ(detector.isVertexIntersecting(v), in) << v;
        inside[scene.inFlap(v)] += in;
    }
    EXPECT_GT(inside[0], 0);
    EXPECT_GT(inside[1], 0);
    EXPECT_GT(lettered, 0) << "the piercing edges' vertices next to the path take the side of their entry";

    // Pairs inside the region lie along the path (no spring); pairs well outside it are free.
    const auto lowerTriangle = [&](int wanted) {
        // All three corners must lie in the wanted place, so a triangle that reaches into the
        // unsettled band near the arc is not chosen.
        return triangleWhere(solver, [&](int v) { return !scene.inFlap(v) && place(v) == wanted; });
    };
    const auto flapVertex = [&](int wanted) {
        for (int v = 0; v < solver.vertexCount; ++v) {
            if (scene.inFlap(v) && place(v) == wanted) {
                return v;
            }
        }
        return -1;
    };
    ASSERT_GE(lowerTriangle(-1), 0);
    ASSERT_GE(lowerTriangle(1), 0);
    // Both elements lie in the same C region, which gives state 2. State 1 needs opposite letters,
    // and there are none well inside the arc.
    EXPECT_EQ(detector.intersectionStateVertexTriangle(flapVertex(-1), lowerTriangle(-1)), 2);
    EXPECT_EQ(detector.intersectionStateVertexTriangle(flapVertex(1), lowerTriangle(1)), 0);
}

TEST(IntersectionAnalysis, ComingApartEmptiesEveryLabelAndEveryStateIsZero) {
    Dome dome;
    ClothSolver& solver = dome.solver;
    // The dome drops below the flat sheet.
    std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
    for (int v = dome.flatCount(); v < solver.vertexCount; ++v) {
        // Mirrors the cap below the flat sheet and lowers the rest, so every dome vertex ends at
        // least one thickness under y = 0. A vertex at height 0.1 and one at -0.1 both end at -0.1
        // minus the thickness.
        x[3 * v + 1] = -std::abs(x[3 * v + 1]) - unitSheetThickness(kSide);
    }
    // The second analysis runs on records still filled by the first, so everything checked below
    // must have been cleared and not merely left at its starting value.
    analyze(solver);
    const SelfCollisionDetector& detector = solver.detector;
    EXPECT_EQ(detector.intersections.count(), 0);
    EXPECT_EQ(detector.pathCount, 0);
    const auto empty = [](const RegionLabels& r) {
        return r.labelsA.count() + r.labelsB.count() + r.labelsC.count() == 0;
    };
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_TRUE(empty(detector.vertexRecords[v])) << v;
        EXPECT_FALSE(detector.isVertexIntersecting(v)) << v;
        EXPECT_FALSE(detector.vertexRecords[v].onPath) << v;
    }
    for (int e = 0; e < solver.edgeCount; ++e) {
        EXPECT_TRUE(empty(detector.edgeRecords[e])) << e;
        EXPECT_EQ(detector.edgeRecords[e].pathHits, 0) << e;
        EXPECT_EQ(detector.edgeRecords[e].side, 0) << e;
    }
    for (int t = 0; t < solver.triangleCount; ++t) {
        EXPECT_TRUE(empty(detector.triangleRecords[t])) << t;
    }
    const int centre = (kSide / 2) * kSide + kSide / 2;
    // The centre vertex had state 1 with cap triangles before. It is now asked about every
    // triangle, as one stale label would show up as a state other than 0.
    for (int t = 0; t < solver.triangleCount; ++t) {
        EXPECT_EQ(detector.intersectionStateVertexTriangle(centre, t), 0);
    }
}

TEST(IntersectionAnalysis, SwitchingRecoveryOffZeroesTheStatesAndKeepsTheFlags) {
    Dome dome;
    ClothSolver& solver = dome.solver;
    const int centre = (kSide / 2) * kSide + kSide / 2;
    const int capTriangle = triangleWhere(solver, [&](int v) { return dome.inCap(v); });
    ASSERT_EQ(solver.detector.intersectionStateVertexTriangle(centre, capTriangle), 1);
    // Taken before the step, since the step must leave these flags as the last analysis set them.
    std::vector<bool> flags;
    for (int v = 0; v < solver.vertexCount; ++v) {
        flags.push_back(solver.detector.isVertexIntersecting(v));
    }

    SolverParameters settings = solver.parameters;
    settings.selfRecovery = false;
    solver.setParameters(settings);
    StepStats stats;
    // One full step with recovery off. capTriangle was chosen before it because the cap is defined
    // by positions, which this step changes.
    ASSERT_EQ(solver.Advance(stats), 1);
    EXPECT_EQ(solver.detector.intersectionStateVertexTriangle(centre, capTriangle), 0);
    // Steps of 7 and 5 sample edge pairs from all over the mesh without the cost of testing every
    // pair.
    for (int e = 0; e < solver.edgeCount; e += 7) {
        for (int g = 0; g < solver.edgeCount; g += 5) {
            ASSERT_EQ(solver.detector.intersectionStateEdgeEdge(e, g), 0);
        }
    }
    for (int v = 0; v < solver.vertexCount; ++v) {
        EXPECT_EQ(solver.detector.isVertexIntersecting(v), flags[v]) << v;
    }
}

TEST(IntersectionAnalysis, QueriesOutsideTheMeshAnswerZeroAndFalse) {
    Dome dome;
    const SelfCollisionDetector& detector = dome.solver.detector;
    const int n = dome.solver.vertexCount;
    const int t = dome.solver.triangleCount;
    const int e = dome.solver.edgeCount;
    // With a path present, the queries below cannot come out as 0 merely because there are no
    // labels to read.
    ASSERT_GT(detector.pathCount, 0);
    // Each pair has one index out of range, just past an end or at the limit of int. The range
    // check has to come before any arithmetic on the index, as 3 * INT_MAX would overflow.
    const int pairs[][2] = {{-1, 0}, {0, -1}, {n, 0}, {0, t}, {INT_MIN, 0}, {0, INT_MAX}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(detector.intersectionStateVertexTriangle(pair[0], pair[1]), 0)
            << pair[0] << ", " << pair[1];
    }
    const int edgePairs[][2] = {{-1, 0}, {0, -1}, {e, 0}, {0, e}, {INT_MIN, INT_MAX}};
    for (const auto& pair : edgePairs) {
        EXPECT_EQ(detector.intersectionStateEdgeEdge(pair[0], pair[1]), 0) << pair[0] << ", " << pair[1];
    }

    wfSolverAPI api;
    // A separate solver behind the public interface, with the same mesh and so the same vertex
    // count, must refuse the same indices.
    ASSERT_TRUE(api.setupMesh(dome.scene.mesh()));
    for (const int v : {-1, n, INT_MIN, INT_MAX}) {
        EXPECT_FALSE(detector.isVertexIntersecting(v)) << v;
        EXPECT_FALSE(api.isVertexIntersecting(v)) << v;
    }
}

// The next intersection of a path by the plain scan of the whole list.
SelfCollisionDetector::NextIntersection plainNextIntersection(const ClothSolver& solver,
                                                              const intersection& current, int start) {
    const SelfCollisionDetector& detector = solver.detector;
    // d is the pierced triangle, and c and b are the triangles on either side of the piercing
    // edge. A negative index means that the edge has no triangle there, so the loop below skips
    // it.
    const int d = current.triangle;
    const int c = solver.edgeTriangles[2 * current.edge];
    const int b = solver.edgeTriangles[2 * current.edge + 1];
    std::vector<int> candidates;
    for (const int triangle : {c, b}) {
        for (int l = 0; triangle >= 0 && l < 3; ++l) {
            if (solver.triangleEdges[3 * triangle + l] != current.edge) {
                candidates.push_back(solver.triangleEdges[3 * triangle + l]);
            }
        }
    }
    // The start is kept out even while it is unvisited, so the search never reports a closed loop
    // as a further step.
    const auto open = [&](int i) { return !detector.visited[i] && i != start; };
    const auto held = [](const std::vector<int>& list, int value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    const std::vector<int> edgesOfD(&solver.triangleEdges[3 * d], &solver.triangleEdges[3 * d] + 3);
    const Array<intersection>& all = detector.intersections;
    // First choice: the same triangle pierced by another edge of c or b, at most four candidates.
    // The scan runs upwards, so the lowest index wins, and the indexed search has to break ties in
    // the same way.
    for (int i = 0; i < all.count(); ++i) {
        if (all.at(i).triangle == d && held(candidates, all.at(i).edge) && open(i)) {
            return {i, SelfCollisionDetector::Continuation::SameTriangle};
        }
    }
    // Only when no such crossing is open do the roles change: c or b is pierced by one of the
    // three edges of d, and the path goes on along the other sheet.
    for (int i = 0; i < all.count(); ++i) {
        if ((all.at(i).triangle == c || (b >= 0 && all.at(i).triangle == b)) &&
            held(edgesOfD, all.at(i).edge) && open(i)) {
            return {i, SelfCollisionDetector::Continuation::OtherSheet};
        }
    }
    return {};
}

// A sheet folded onto itself and crumpled by several thickness units: hundreds of small crossings.
struct Tangle {
    explicit Tangle(unsigned seed) {
        prepareTangledCloth(solver, foldedCrumpledSheet(kTangleSide, seed, 4.0));
        analyze(solver);
    }
#ifdef WEFTRIX_SANITIZE
    static constexpr int kTangleSide = 25;
#else
    static constexpr int kTangleSide = 33;
#endif
    ClothSolver solver;
};

TEST(IntersectionAnalysis, TheIndexedSearchFindsWhatAScanOfTheWholeListFinds) {
    for (const unsigned seed : {1u, 2u}) {
        Tangle tangle(seed);
        // Not const, because the test overwrites the visited flags to put the search into states
        // that a normal run may not reach.
        SelfCollisionDetector& detector = tangle.solver.detector;
        const int n = detector.intersections.count();
        ASSERT_GT(n, 100);
        std::mt19937 random(seed);
        // With nothing visited the first choice is mostly open; the larger shares close more
        // candidates and push the search towards the second choice or to no result.
        for (const double visitedShare : {0.0, 0.3, 0.7}) {
            std::bernoulli_distribution isVisited(visitedShare);
            for (int i = 0; i < n; ++i) {
                detector.visited[i] = isVisited(random) ? 1 : 0;
            }
            for (int i = 0; i < n; ++i) {
                const int start = static_cast<int>(random() % static_cast<unsigned>(n));
                const intersection current = detector.intersections.at(i);
                const SelfCollisionDetector::NextIntersection indexed =
                    detector.findNextIntersection(current, start);
                const SelfCollisionDetector::NextIntersection plain =
                    plainNextIntersection(tangle.solver, current, start);
                ASSERT_EQ(indexed.index, plain.index) << "seed " << seed << ", intersection " << i;
                // The kind is compared as well as the index, since it tells the path which sheet
                // it continues on.
                ASSERT_EQ(indexed.kind, plain.kind) << "seed " << seed << ", intersection " << i;
            }
        }
    }
}

// Everything the analysis leaves for its readers, as plain values.
struct AnalysisResult {
    std::vector<int> crossings;
    std::vector<int> entries;
    std::vector<std::vector<int>> labels;
    std::vector<int> intersecting;
    std::vector<int> states;
    bool operator==(const AnalysisResult&) const = default;
};

AnalysisResult analysisResult(const ClothSolver& solver) {
    const SelfCollisionDetector& detector = solver.detector;
    AnalysisResult result;
    for (int i = 0; i < detector.intersections.count(); ++i) {
        result.crossings.insert(result.crossings.end(),
                                {detector.intersections.at(i).triangle, detector.intersections.at(i).edge});
    }
    // Each entry becomes three numbers, triangle, edge and side, separators and markers included,
    // so a change in the order of a path shows up as a difference.
    for (int k = 0; k < detector.pathEntries.count(); ++k) {
        result.entries.insert(result.entries.end(),
                              {detector.pathEntries.at(k).triangle, detector.pathEntries.at(k).edge,
                               detector.entrySides.at(k)});
    }
    // Adds three lists for each record even when they are empty. Every record thus keeps a fixed
    // place, and a label that moved from A to B cannot go unnoticed.
    const auto addLabels = [&](const RegionLabels& record) {
        for (const LabelList list :
             {&RegionLabels::labelsA, &RegionLabels::labelsB, &RegionLabels::labelsC}) {
            result.labels.push_back(labelsOf(record, list));
        }
    };
    for (int v = 0; v < solver.vertexCount; ++v) {
        addLabels(detector.vertexRecords[v]);
        result.intersecting.push_back(detector.isVertexIntersecting(v));
    }
    for (int e = 0; e < solver.edgeCount; ++e) {
        addLabels(detector.edgeRecords[e]);
    }
    for (int t = 0; t < solver.triangleCount; ++t) {
        addLabels(detector.triangleRecords[t]);
        const int* corner = &solver.triangles[3 * t];
        // The vertices next to the triangle, and the edges of its neighbours.
        for (int c = 0; c < 3; ++c) {
            // Starts at the corner itself and goes on in steps of 11 vertices, wrapping around at
            // the end of the mesh, so each triangle is asked about near and far vertices.
            for (int other = 0; other < solver.vertexCount; other += 11) {
                result.states.push_back(
                    detector.intersectionStateVertexTriangle((corner[c] + other) % solver.vertexCount, t));
            }
            // The partner lies 3 * t edges further on, wrapped around the edge count: the edges of
            // triangle 2 are each paired with the one six places later.
            result.states.push_back(detector.intersectionStateEdgeEdge(
                solver.triangleEdges[3 * t + c],
                (solver.triangleEdges[3 * t + c] + 3 * t) % solver.edgeCount));
        }
    }
    return result;
}

TEST(IntersectionAnalysis, HundredsOfCrossingsGiveTheSameLabelsAndStatesAtOneTwoAndEightThreads) {
    // Kept so that the thread count can be put back for the tests that run afterwards.
    const int threads = omp_get_max_threads();
    std::vector<AnalysisResult> results;
    for (const int count : {1, 2, 8}) {
        omp_set_num_threads(count);
        // Built after the thread count is set, so that preparing the detector, finding the
        // crossings and labelling them all run at that count, each time from the same seed.
        Tangle tangle(7);
        ASSERT_GT(tangle.solver.detector.intersections.count(), 200);
        ASSERT_GT(tangle.solver.detector.pathCount, 10);
        results.push_back(analysisResult(tangle.solver));
    }
    omp_set_num_threads(threads);
    EXPECT_TRUE(results[0] == results[1]);
    EXPECT_TRUE(results[0] == results[2]);
    int states[3] = {0, 0, 0};
    for (const int state : results[0].states) {
        // The state is used directly as an index, which relies on the queries returning only 0, 1
        // or 2.
        ++states[state];
    }
    // Equal results would prove little if every sampled pair were free, so some of them must have
    // a state other than 0.
    EXPECT_GT(states[1] + states[2], 0);
}

} // namespace
