/*
 * Triangulates outlines and checks properties of the result instead of a fixed mesh: the outline
 * points lead unchanged, the triangles are counter-clockwise, and a simple outline is covered
 * exactly. polygonOutline() and circleOutline() make the input, triangulate() runs it, and the
 * expect helpers check it, the one for simple outlines building on the one for any outline.
 * Further tests cover refusals, the refinement cap and bit-for-bit repeatability, for which a
 * forked child sends its result back through a pipe.
 */
#include "geometry/TriangulatePolygon.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <numbers>
#include <string>
#include <utility>

namespace {

// Points are flat x, y pairs and triangles are flat index triples, hence the divisions by 2 and 3.
struct Triangulated {
    bool ok = false;
    std::vector<double> points;
    std::vector<int> triangles;

    int pointCount() const { return static_cast<int>(points.size() / 2); }
    int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
};

Triangulated triangulate(const std::vector<double>& outline, double maxArea) {
    Triangulated result;
    result.ok = triangulatePolygon(outline, maxArea, result.points, result.triangles);
    return result;
}

// The outline through the corners, each side cut into steps of about `step`.
std::vector<double> polygonOutline(const std::vector<std::pair<double, double>>& corners, double step) {
    std::vector<double> outline;
    for (std::size_t c = 0; c < corners.size(); ++c) {
        const auto [x0, y0] = corners[c];
        const auto [x1, y1] = corners[(c + 1) % corners.size()];
        // Rounds to the nearest whole number of steps, at least one. A side of length 1 with step
        // 0.1323 gives 7.56, so 8 steps of 0.125.
        const int steps = std::max(1, static_cast<int>(std::lround(std::hypot(x1 - x0, y1 - y0) / step)));
        // The end corner is left out because the next side starts with it; otherwise each corner
        // would be in the outline twice.
        for (int k = 0; k < steps; ++k) {
            outline.push_back(x0 + (x1 - x0) * k / steps);
            outline.push_back(y0 + (y1 - y0) * k / steps);
        }
    }
    return outline;
}

std::vector<double> circleOutline(int count) {
    std::vector<double> outline;
    // Runs counter-clockwise from (1, 0) and stops before repeating that first point.
    for (int k = 0; k < count; ++k) {
        outline.push_back(std::cos(2.0 * std::numbers::pi * k / count));
        outline.push_back(std::sin(2.0 * std::numbers::pi * k / count));
    }
    return outline;
}

// The corners of these shapes are listed counter-clockwise, which keeps outlineArea() positive and
// usable as a tolerance scale.
const std::vector<std::pair<double, double>> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<std::pair<double, double>> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
const std::vector<std::pair<double, double>> kPanel{{0, 0}, {50, 0}, {50, 100}, {0, 100}};

// The cross product of the edges a-b and a-c: positive when the corners turn counter-clockwise, 0
// when they are collinear. For (0, 0), (1, 0), (0, 1) it is 1, twice the area of 0.5.
double twiceArea(const std::vector<double>& points, int a, int b, int c) {
    return (points[2 * b] - points[2 * a]) * (points[2 * c + 1] - points[2 * a + 1]) -
           (points[2 * b + 1] - points[2 * a + 1]) * (points[2 * c] - points[2 * a]);
}

// Sums the cross products of consecutive points, wrapping from the last to the first.
// Counter-clockwise outlines give a positive area; the unit square gives 1.
double outlineArea(const std::vector<double>& outline) {
    const std::size_t count = outline.size() / 2;
    double sum = 0.0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t next = (k + 1) % count;
        sum += outline[2 * k] * outline[2 * next + 1] - outline[2 * next] * outline[2 * k + 1];
    }
    return 0.5 * sum;
}

// The smallest angle lies opposite the shortest side, between the two longest. Twice the area
// equals their product times the sine, so squaring and dividing by their squared lengths leaves
// the sine squared, with no root taken. An equilateral triangle of side 1 gives (0.75 * 1) / (1 *
// 1) = 0.75.
double smallestAngleSineSquared(const std::vector<double>& points, int a, int b, int c) {
    auto squaredLength = [&](int p, int q) {
        const double dx = points[2 * p] - points[2 * q], dy = points[2 * p + 1] - points[2 * q + 1];
        return dx * dx + dy * dy;
    };
    double lengths[3] = {squaredLength(b, c), squaredLength(c, a), squaredLength(a, b)};
    std::sort(lengths, lengths + 3);
    const double area2 = twiceArea(points, a, b, c);
    return area2 * area2 / (lengths[2] * lengths[1]);
}

// The squared sine of 20 degrees, about 0.34202 squared. A triangle with a smaller value has an
// angle below 20 degrees.
constexpr double kSineSquared20 = 0.1169778;

// Properties that hold on every outline: the outline's points lead, bit for bit; every triangle is
// counter-clockwise and made of existing points.
void expectOutlineKeptAndTrianglesCounterClockwise(const std::vector<double>& outline,
                                                   const Triangulated& result) {
    ASSERT_TRUE(result.ok);
    ASSERT_GE(result.points.size(), outline.size());
    // Comparing bytes also catches a change from 0.0 to -0.0, which == would accept. The empty
    // case is handled first, as the data pointers may then be null.
    EXPECT_TRUE(outline.empty() ||
                std::memcmp(result.points.data(), outline.data(), outline.size() * sizeof(double)) == 0);
    for (int t = 0; t < result.triangleCount(); ++t) {
        const int* corner = &result.triangles[3 * t];
        // An index out of range ends the helper here, before twiceArea() would read past the
        // points with it.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(corner[i] >= 0 && corner[i] < result.pointCount());
        EXPECT_GT(twiceArea(result.points, corner[0], corner[1], corner[2]), 0.0) << "triangle " << t;
    }
}

// Properties of a simple outline: the triangles cover it exactly, each outline segment is an edge of one
// triangle, and a triangle over the bounds always touches the outline, where only a point on the
// outline could mend it. Returns the number of such triangles.
int expectSimpleOutlineProperties(const std::vector<double>& outline, double maxArea,
                                  const Triangulated& result) {
    expectOutlineKeptAndTrianglesCounterClockwise(outline, result);
    const int m = static_cast<int>(outline.size() / 2);
    // Counts how often each directed side occurs. Reading a missing key below inserts it with 0,
    // so unused directions need no special case.
    std::map<std::pair<int, int>, int> directedEdges;
    double area = 0.0;
    int badTriangles = 0;
    for (int t = 0; t < result.triangleCount(); ++t) {
        const int* corner = &result.triangles[3 * t];
        area += 0.5 * twiceArea(result.points, corner[0], corner[1], corner[2]);
        for (int i = 0; i < 3; ++i)
            ++directedEdges[std::pair{corner[i], corner[(i + 1) % 3]}];
        const bool tooLarge =
            maxArea > 0 && 0.5 * twiceArea(result.points, corner[0], corner[1], corner[2]) > maxArea;
        const bool tooThin =
            smallestAngleSineSquared(result.points, corner[0], corner[1], corner[2]) < kSineSquared20;
        // Without an area bound, thinness alone makes a triangle bad. Outline points have indices
        // below m, so the smallest corner index tells whether the triangle touches the outline.
        if (tooLarge || tooThin) {
            ++badTriangles;
            EXPECT_TRUE(*std::min_element(corner, corner + 3) < m) << "bad triangle " << t << " inside";
        }
    }
    // Since the triangles are counter-clockwise, their areas add up without cancelling: a gap
    // lowers the sum and an overlap raises it.
    EXPECT_NEAR(area, outlineArea(outline), 1e-9 * outlineArea(outline));
    for (int k = 0; k < m; ++k) {
        const int next = (k + 1) % m;
        // Both directions are added. 0 would mean that the segment was lost or split, 2 that
        // triangles lie on both sides of it.
        const int uses = directedEdges[std::pair{k, next}] + directedEdges[std::pair{next, k}];
        EXPECT_EQ(uses, 1) << "outline segment " << k;
    }
    for (int p = m; p < result.pointCount(); ++p)
        for (int k = 0; k < m; ++k) {
            const int next = (k + 1) % m;
            const double cross = twiceArea(result.points, k, next, p);
            // The exact comparison with 0 is intended: an added point may come close to a
            // segment's line, but not lie on it, since that could split the segment.
            EXPECT_FALSE(cross == 0.0) << "point " << p << " lies on the line of outline segment " << k;
        }
    return badTriangles;
}

void expectCountsNear(const Triangulated& result, int points, int triangles) {
    EXPECT_NEAR(result.pointCount(), points, 0.05 * points + 1);
    EXPECT_NEAR(result.triangleCount(), triangles, 0.05 * triangles + 1);
}

TEST(TriangulatePolygonTest, SimpleOutlinesKeepEveryPropertyWithCountsCloseToTheReference) {
    struct Case {
        const char* name;
        std::vector<double> outline;
        double maxArea;
        int referencePoints;
        int referenceTriangles;
    };
    // Where there is a bound on a finely cut outline, it is 0.6 times the step squared, such as
    // 0.6 * 0.01 = 0.006 for step 0.1.
    const Case cases[] = {
        {"square of 40 points", polygonOutline(kUnitSquare, 0.1), 0.006, 150, 258},
        {"same without bound", polygonOutline(kUnitSquare, 0.1), 0.0, 57, 72},
        {"panel 50 x 100, step 5", polygonOutline(kPanel, 5.0), 15.0, 284, 506},
        {"square of 4 points", polygonOutline(kUnitSquare, 1.0), 0.05, 5, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulated result = triangulate(c.outline, c.maxArea);
        const int bad = expectSimpleOutlineProperties(c.outline, c.maxArea, result);
        expectCountsNear(result, c.referencePoints, c.referenceTriangles);
        // The size counts coordinates, so 8 means four points. Four triangles covering that square
        // average 0.25, well over its bound of 0.05, so bad triangles are expected there.
        if (c.outline.size() > 8) {
            EXPECT_EQ(bad, 0);
        }
    }
}

TEST(TriangulatePolygonTest, OutlinesWithFewExceptionsOnTheOutline) {
    struct Case {
        const char* name;
        std::vector<double> outline;
        double maxArea;
        int allowedBadTriangles;
    };
    // The circle's bound is built from its chord: 2 * sin(pi / 64) is about 0.0981, and 0.6 times
    // its square about 0.0058.
    const Case cases[] = {
        {"circle of 64 points", circleOutline(64), 0.6 * std::pow(2 * std::sin(std::numbers::pi / 64), 2), 0},
        {"L-shape", polygonOutline(kLShape, 0.2), 0.024, 0},
        {"L-shape, fine", polygonOutline(kLShape, 0.1323), 0.0105, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bad =
            expectSimpleOutlineProperties(c.outline, c.maxArea, triangulate(c.outline, c.maxArea));
        EXPECT_LE(bad, c.allowedBadTriangles);
    }
}

TEST(TriangulatePolygonTest, ZeroNegativeAndNanBoundsMeanNoBound) {
    const std::vector<double> outline = polygonOutline(kLShape, 0.2);
    const Triangulated unbounded = triangulate(outline, 0.0);
    expectSimpleOutlineProperties(outline, 0.0, unbounded);
    // A NaN fails every ordering comparison, so it needs its own case beside the negative bound.
    // Results must equal those of the zero bound exactly.
    for (const double bound : {-1.0, std::numeric_limits<double>::quiet_NaN()}) {
        const Triangulated result = triangulate(outline, bound);
        EXPECT_EQ(result.points, unbounded.points) << bound;
        EXPECT_EQ(result.triangles, unbounded.triangles) << bound;
    }
}

TEST(TriangulatePolygonTest, DegenerateOutlinesGiveNoCrashAndKeepTheOutline) {
    struct Case {
        const char* name;
        std::vector<double> outline;
    };
    const Case cases[] = {
        {"empty", {}},
        {"one point", {1, 2}},
        {"one point three times", {0, 0, 0, 0, 0, 0}},
        {"collinear", {0, 0, 1, 0, 2, 0, 3, 0, 1.5, 0}},
        {"duplicated point", {0, 0, 1, 0, 1, 0, 1, 1, 0, 1}},
        {"bow-tie", {0, 0, 1, 1, 1, 0, 0, 1}},
        {"crossing back over itself", {0, 0, 4, 0, 4, 4, 2, -1, 0, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Triangulated result = triangulate(c.outline, 0.01);
        // Coverage and edge use are not checked, because outlines that cross or repeat themselves
        // have no single interior. Kept points and counter-clockwise triangles are still required.
        expectOutlineKeptAndTrianglesCounterClockwise(c.outline, result);
    }
    EXPECT_EQ(triangulate({0, 0, 1, 0, 2, 0, 3, 0, 1.5, 0}, 0.01).triangleCount(), 0);
    // A repeated point is left unused: the first occurrence stands for it.
    const Triangulated duplicated = triangulate({0, 0, 1, 0, 1, 0, 1, 1, 0, 1}, 0.0);
    // Index 2 repeats the point at index 1. It stays in the list, so later indices do not move,
    // but no triangle may use it.
    EXPECT_EQ(std::count(duplicated.triangles.begin(), duplicated.triangles.end(), 2), 0);
}

TEST(TriangulatePolygonTest, RefusesInvalidOutlinesWithEmptyResults) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The last outline has five numbers, so its final point has no y.
    const std::vector<double> cases[] = {
        {0, 0, 1, 0, nan, 1},
        {0, 0, inf, 0, 1, 1},
        {0, 0, 1, 0, 1, -inf},
        {0, 0, 1, 0, 1},
    };
    for (const std::vector<double>& outline : cases) {
        // Filled beforehand, so the checks below prove that a refusal clears the caller's vectors
        // and does not just leave them alone.
        std::vector<double> points{7.0};
        std::vector<int> triangles{7};
        EXPECT_FALSE(triangulatePolygon(outline, 0.1, points, triangles));
        EXPECT_TRUE(points.empty());
        EXPECT_TRUE(triangles.empty());
    }
}

TEST(TriangulatePolygonTest, RunawayRefinementStopsAtTheCap) {
    std::vector<double> points;
    std::vector<int> triangles;
    // Triangles of at most 1e-6 would need at least a million to cover the unit square, so
    // refinement runs into the cap of 100. The outline alone has 40 points.
    EXPECT_FALSE(triangulatePolygon(polygonOutline(kUnitSquare, 0.1), 1e-6, points, triangles, 100));
    EXPECT_TRUE(points.empty());
    EXPECT_TRUE(triangles.empty());
    // Reuses the vectors of the refused run. With the bound at 0.006, about 150 points are
    // expected, and a cap of 1000 leaves room for them.
    EXPECT_TRUE(triangulatePolygon(polygonOutline(kUnitSquare, 0.1), 0.006, points, triangles, 1000));
}

// The bits of one triangulation, as text that a child process can hand back.
std::string fingerprint(const Triangulated& result) {
    // Built from pointer and length, so zero bytes inside the numbers do not end the string.
    std::string bytes(reinterpret_cast<const char*>(result.points.data()),
                      result.points.size() * sizeof(double));
    bytes.append(reinterpret_cast<const char*>(result.triangles.data()),
                 result.triangles.size() * sizeof(int));
    return bytes;
}

// Repeats the triangulation in a forked child and returns the bytes it sends. The parent compares
// them with its own, so a child that stops early shows up as a different string.
std::string fingerprintInChildProcess(const std::vector<double>& outline, double maxArea) {
    int channel[2];
    if (pipe(channel) != 0)
        return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const std::string bytes = fingerprint(triangulate(outline, maxArea));
        std::size_t written = 0;
        // A pipe may take fewer bytes than offered, so the loop goes on from what was written.
        while (written < bytes.size()) {
            const ssize_t n = write(channel[1], bytes.data() + written, bytes.size() - written);
            if (n <= 0)
                _exit(1);
            written += static_cast<std::size_t>(n);
        }
        // _exit() ends the child without running the exit handlers or flushing the stdio buffers
        // it inherited, so the test program's own output is not repeated.
        _exit(0);
    }
    // The parent must drop its copy of the write end: read() reports the end only when no writer
    // is left, and the loop below would otherwise wait for ever.
    close(channel[1]);
    std::string bytes;
    char buffer[65536];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    close(channel[0]);
    int status = 0;
    // Waiting comes after reading. A result larger than the pipe's buffer would block the child in
    // write(), and a parent already waiting for it would never empty the pipe.
    waitpid(child, &status, 0);
    return bytes;
}

TEST(TriangulatePolygonTest, SameBitsInEveryRunAndProcess) {
    for (const auto& [outline, maxArea] :
         {std::pair{polygonOutline(kLShape, 0.1323), 0.0105}, std::pair{circleOutline(64), 0.003}}) {
        // The second run in this process would reveal state left over from the first, and the
        // child repeats the work in a process of its own.
        const std::string here = fingerprint(triangulate(outline, maxArea));
        EXPECT_EQ(fingerprint(triangulate(outline, maxArea)), here);
        EXPECT_EQ(fingerprintInChildProcess(outline, maxArea), here);
    }
}

} // namespace
