// Tessellates one sewing pattern: its plane from the curves' tangents, its outline sampled at equal arc
// length, triangulated, lifted back into space with U and V per vertex.
#include "geometry/wfDiscretizer.h"

#include "geometry/NormalizedIfLong.h"
#include "geometry/TriangulatePolygon.h"

#include <maya/MFnNurbsCurve.h>
#include <maya/MQuaternion.h>
#include <maya/MVector.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr double kCurveLengthTolerance = 1.0e-6;

struct PanelFrame {
    MPoint origin;
    MVector normal;
    MVector axis1;
    MVector axis2;
};

void clearTinyComponents(MVector& vector) {
    for (unsigned axis = 0; axis < 3; ++axis)
        if (std::fabs(vector[axis]) < 1.0e-12)
            vector[axis] = 0.0;
}

// The plane of the panel: the normal sums the cross products of consecutive tangents (two per curve, at a
// third and two thirds of its domain, in the curve's own direction); the first tangent is the first axis.
PanelFrame panelFrame(const MObjectArray& curves) {
    std::vector<MVector> tangents;
    PanelFrame frame;
    for (unsigned i = 0; i < curves.length(); ++i) {
        const MFnNurbsCurve curve(curves[i]);
        double t0 = 0.0, t1 = 0.0;
        curve.getKnotDomain(t0, t1);
        tangents.push_back(curve.tangent(t0 + 0.33 * (t1 - t0), MSpace::kWorld));
        tangents.push_back(curve.tangent(t0 + 0.66 * (t1 - t0), MSpace::kWorld));
        if (i == 0)
            curve.getPointAtParam(t0, frame.origin, MSpace::kWorld);
    }
    for (std::size_t k = 0; k + 1 < tangents.size(); ++k)
        frame.normal += tangents[k] ^ tangents[k + 1];
    frame.normal = normalizedIfLong(frame.normal);
    frame.axis1 = tangents[0];
    frame.axis2 = frame.normal ^ frame.axis1;
    clearTinyComponents(frame.normal);
    clearTinyComponents(frame.axis1);
    clearTinyComponents(frame.axis2);
    return frame;
}

double meanSpacing(const MPointArray& outline) {
    double sum = 0.0;
    for (unsigned k = 0; k + 1 < outline.length(); ++k)
        sum += outline[k].distanceTo(outline[k + 1]);
    return sum / (outline.length() - 1.0);
}

bool isFinite(double value) {
    return std::isfinite(value);
}

// Samples every curve into the outline and records each curve's outline vertices; the result is the area
// bound of the most coarsely sampled curve.
double sampleOutline(const MObjectArray& curves, const MIntArray& counts, wfStitcher& stitcher,
                     MPointArray& outline) {
    double maxArea = 0.0;
    MPoint previousEnd;
    const unsigned last = curves.length() - 1;
    for (unsigned i = 0; i < curves.length(); ++i) {
        const unsigned first = outline.length();
        double areaBound = 0.0;
        previousEnd =
            wfDiscretizer::sampleBoundaryCurve(curves[i], outline, counts[i], previousEnd, areaBound);
        // A curve's list runs up to the next curve's first sample; the last curve's ends at vertex 0.
        stitcher.appendCurveVertices(i, first, i == last ? outline.length() - 1 : outline.length());
        if (i == last)
            stitcher.appendCurveVertices(i, 0, 0);
        maxArea = std::max(maxArea, areaBound);
    }
    return maxArea;
}

// The small offset along the normal that each point gets: a whole number j from 0 to 32767 per point, from
// a generator seeded with the pattern id, so that one garment comes out the same, bit for bit, every time.
class NormalJitter {
public:
    explicit NormalJitter(int patternId) : generator_(static_cast<std::uint32_t>(patternId)) {}
    double next() { return 1.0e-16 * static_cast<double>(generator_() >> 17) / 32767.0; }

private:
    std::mt19937 generator_;
};

void fillPanel(const std::vector<double>& points2D, const std::vector<int>& triangles2D,
               const PanelFrame& frame, double uvAngle, double uScale, double vScale, bool flipNormal,
               int patternId, wfStitcher& stitcher) {
    NormalJitter jitter(patternId);
    const MQuaternion rotation = MQuaternion().setAxisAngle(frame.normal, uvAngle);
    const double su = uScale < 1.0e-6 ? 1.0e-6 : uScale;
    const double sv = vScale < 1.0e-6 ? 1.0e-6 : vScale;
    for (std::size_t k = 0; k < points2D.size(); k += 2) {
        const MPoint p = frame.origin + points2D[k] * frame.axis1 + points2D[k + 1] * frame.axis2 +
                         jitter.next() * frame.normal;
        stitcher.points.insert(stitcher.points.end(), {p.x, p.y, p.z});
        const MVector turned = (p - frame.origin).rotateBy(rotation);
        stitcher.u.push_back((su * turned) * frame.axis1);
        stitcher.v.push_back((sv * turned) * frame.axis2);
    }
    stitcher.triangleCount = static_cast<int>(triangles2D.size() / 3);
    for (std::size_t t = 0; t < triangles2D.size(); t += 3) {
        const int a = triangles2D[t], b = triangles2D[t + 1], c = triangles2D[t + 2];
        stitcher.faceCounts.push_back(3);
        stitcher.triangles.insert(stitcher.triangles.end(), {a, flipNormal ? c : b, flipNormal ? b : c});
        stitcher.trianglePatterns.push_back(patternId);
    }
}

} // namespace

MPoint wfDiscretizer::sampleBoundaryCurve(const MObject& curveData, MPointArray& outline, int count,
                                          const MPoint& previousEnd, double& areaBound) {
    const MFnNurbsCurve curve(curveData);
    double t0 = 0.0, t1 = 0.0;
    curve.getKnotDomain(t0, t1);
    MPoint start, end;
    curve.getPointAtParam(t0, start, MSpace::kWorld);
    curve.getPointAtParam(t1, end, MSpace::kWorld);
    const bool reversed = outline.length() > 0 && start.distanceTo(previousEnd) > end.distanceTo(previousEnd);
    const double length = curve.length(kCurveLengthTolerance);
    const double step = length / count;
    // A reversed curve is sampled from its end by arc length measured back from there: the caller's curve
    // data stays as it came.
    double s = 0.0;
    for (int k = 0; k < count; ++k, s += step) {
        MPoint point;
        curve.getPointAtParam(curve.findParamFromLength(reversed ? length - s : s), point, MSpace::kWorld);
        outline.append(point);
    }
    areaBound = 0.6 * step * step;
    return reversed ? start : end;
}

bool wfDiscretizer::triangulatePattern(const MObjectArray& curves, MIntArray counts, wfStitcher& stitcher,
                                       double uvAngle, double uScale, double vScale, int flipNormal,
                                       int compatibleTessellation, int patternId) {
    if (curves.length() == 0 || counts.length() != curves.length() ||
        !std::all_of(&counts[0], &counts[0] + counts.length(), [](int count) { return count >= 1; }) ||
        !isFinite(uvAngle) || !isFinite(uScale) || !isFinite(vScale))
        return false;
    stitcher.setCurveCount(static_cast<int>(curves.length()));
    const PanelFrame frame = panelFrame(curves);
    MPointArray outline;
    double maxArea = sampleOutline(curves, counts, stitcher, outline);
    if (compatibleTessellation != 0) {
        const double spacing = meanSpacing(outline);
        maxArea = 0.6 * spacing * spacing;
    }
    std::vector<double> outline2D;
    for (unsigned k = 0; k < outline.length(); ++k) {
        const MVector offset = outline[k] - frame.origin;
        outline2D.push_back(offset * frame.axis1);
        outline2D.push_back(offset * frame.axis2);
    }
    std::vector<double> points2D;
    std::vector<int> triangles2D;
    if (!triangulatePolygon(outline2D, maxArea, points2D, triangles2D))
        return false;
    fillPanel(points2D, triangles2D, frame, uvAngle, uScale, vScale, flipNormal != 0, patternId, stitcher);
    stitcher.collectBoundaryTriangles();
    return true;
}
