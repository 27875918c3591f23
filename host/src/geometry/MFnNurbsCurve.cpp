/*
 * Creates, copies, queries and reverses NURBS curves. Queries resolve the attached object with
 * curveSource into a shared curve and an optional world matrix, and withCurve or valueOf turns a
 * missing curve into a failure status. create and copy store their result in the CurveDataObject
 * passed as owner and then attach to it, while reverse edits the attached data itself. Points and
 * tangents pass through the matrix when world space is asked for; lengths are measured on the
 * curve as stored.
 */
#include <maya/MFnNurbsCurve.h>

#include "dag/DagQueries.h"
#include "geometry/GeometryObjects.h"
#include "geometry/GeometryRef.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::CurveDataObject;
using wfhost::NurbsCurve;
using wfhost::objectAs;
using wfhost::setStatus;

namespace {

// A null `curve` means that nothing usable was attached. The shared pointer keeps the curve alive
// for as long as a query is reading it.
struct CurveSource {
    std::shared_ptr<const NurbsCurve> curve;
    std::optional<MMatrix> world;

    // World space without a matrix is not an error: the point comes back as stored.
    MPoint inSpace(const MPoint& point, MSpace::Space space) const {
        return space == MSpace::kWorld && world ? point * *world : point;
    }
};

// An object without curve data, or with data that has no curve yet, gives a default CurveSource,
// so callers have just the one null pointer to test.
CurveSource curveSource(const MObject& object) {
    const wfhost::GeometryRef ref = wfhost::geometryRef(object, MFn::kNurbsCurve, "local");
    const auto* data = objectAs<CurveDataObject>(ref.data);
    return data != nullptr && data->geometry() != nullptr ? CurveSource{data->shared(), ref.world}
                                                          : CurveSource{};
}

// Runs `read` on the attached curve; without a curve it fails.
template <typename Read> MStatus withCurve(const MObject& object, const Read& read) {
    const CurveSource source = curveSource(object);
    return source.curve ? read(source) : MStatus(MS::kFailure);
}

// For queries that return a plain value: `read` gets the curve without its matrix, and `fallback`
// is returned together with a failure status when there is no curve.
template <typename T, typename Read>
T valueOf(const MObject& object, MStatus* status, T fallback, const Read& read) {
    T value = fallback;
    setStatus(status, withCurve(object, [&](const CurveSource& source) {
                  value = read(*source.curve);
                  return MStatus(MS::kSuccess);
              }));
    return value;
}

} // namespace

MFnNurbsCurve::MFnNurbsCurve(const MObject& object, MStatus* status) {
    setStatus(status, setObject(object));
}

MFnNurbsCurve::MFnNurbsCurve(const MDagPath& path, MStatus* status) {
    setStatus(status, setObject(path));
}

// Takes either curve data or a curve shape. A refused object also detaches the previous one, so
// later calls cannot go on working with a curve the caller meant to leave.
MStatus MFnNurbsCurve::setObject(const MObject& object) {
    const bool curve = object.hasFn(MFn::kNurbsCurveData) || object.apiType() == MFn::kNurbsCurve;
    object_ = curve ? object : MObject();
    return curve ? MS::kSuccess : MS::kInvalidParameter;
}

// Just the shape object found at the path is kept, not the path itself.
MStatus MFnNurbsCurve::setObject(const MDagPath& path) {
    return setObject(wfhost::shapeAt(path));
}

// parentOrOwner must be curve data, which receives the new curve; a transform as parent is
// refused. The unnamed flag has no effect. On failure neither the owner nor the attached object
// changes.
MObject MFnNurbsCurve::create(const MPointArray& controlVertices, const MDoubleArray& knotSequences,
                              unsigned degree, Form form, bool, bool createRational,
                              const MObject& parentOrOwner, MStatus* status) {
    auto* owner = objectAs<CurveDataObject>(parentOrOwner);
    std::vector<MPoint> cvs(controlVertices.begin(), controlVertices.end());
    // Without weights each w becomes 1 and the coordinates are not divided by the old one: (2, 4,
    // 6, 2) turns into (2, 4, 6, 1).
    if (!createRational) {
        for (MPoint& cv : cvs) {
            cv.w = 1.0;
        }
    }
    std::string error;
    // The strict comparisons shut out both end markers of the enum. A bad owner or form takes the
    // same null path as data that NurbsCurve::create rejects, and the text in `error` is not
    // passed on.
    auto curve = owner != nullptr && form > kInvalid && form < kLast
                     ? NurbsCurve::create(std::move(cvs),
                                          std::vector<double>(knotSequences.begin(), knotSequences.end()),
                                          static_cast<int>(degree), form, error)
                     : nullptr;
    if (!curve) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    owner->set(std::move(curve));
    object_ = parentOrOwner;
    setStatus(status, MS::kSuccess);
    return object_;
}

MObject MFnNurbsCurve::copy(const MObject& source, const MObject& parentOrOwner, MStatus* status) {
    // Resolved before the owner is touched, and held by shared pointer, so source and owner may be
    // the same object.
    const CurveSource from = curveSource(source);
    auto* owner = objectAs<CurveDataObject>(parentOrOwner);
    if (!from.curve || owner == nullptr) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    // The owner gets a curve of its own instead of sharing the source's pointer, so the two can be
    // edited apart.
    owner->set(std::make_shared<NurbsCurve>(*from.curve));
    // The copy is in the source curve's own space: the source's world matrix is not carried over,
    // and one left on the owner from before would misplace the new curve.
    owner->matrix.reset();
    object_ = parentOrOwner;
    setStatus(status, MS::kSuccess);
    return object_;
}

int MFnNurbsCurve::degree(MStatus* status) const {
    return valueOf(object_, status, 0, [](const NurbsCurve& curve) { return curve.degree(); });
}
int MFnNurbsCurve::numCVs(MStatus* status) const {
    return valueOf(object_, status, 0,
                   [](const NurbsCurve& curve) { return static_cast<int>(curve.cvs().size()); });
}
int MFnNurbsCurve::numKnots(MStatus* status) const {
    return valueOf(object_, status, 0,
                   [](const NurbsCurve& curve) { return static_cast<int>(curve.knots().size()); });
}
// Each span needs degree + 1 neighbouring CVs and the next one starts one CV further on, so a
// cubic with 7 CVs has 7 - 3 = 4 spans.
int MFnNurbsCurve::numSpans(MStatus* status) const {
    return valueOf(object_, status, 0, [](const NurbsCurve& curve) {
        return static_cast<int>(curve.cvs().size()) - curve.degree();
    });
}
MFnNurbsCurve::Form MFnNurbsCurve::form(MStatus* status) const {
    return valueOf(object_, status, kInvalid,
                   [](const NurbsCurve& curve) { return static_cast<Form>(curve.form()); });
}

MStatus MFnNurbsCurve::getCVs(MPointArray& controlVertices, MSpace::Space space) const {
    return withCurve(object_, [&](const CurveSource& source) {
        controlVertices.clear();
        for (const MPoint& cv : source.curve->cvs()) {
            // The position is transformed with a w of 1 and the weight is put back afterwards. A
            // CV at (1, 2, 3) with weight 0.5, moved by 10 in x, gives (11, 2, 3) and still 0.5;
            // with the weight in the product the move would count for half.
            MPoint point = source.inSpace(MPoint(cv.x, cv.y, cv.z), space);
            point.w = cv.w;
            controlVertices.append(point);
        }
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnNurbsCurve::getKnots(MDoubleArray& knots) const {
    return withCurve(object_, [&](const CurveSource& source) {
        knots =
            MDoubleArray(source.curve->knots().data(), static_cast<unsigned>(source.curve->knots().size()));
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnNurbsCurve::getKnotDomain(double& start, double& end) const {
    return withCurve(object_, [&](const CurveSource& source) {
        start = source.curve->start();
        end = source.curve->end();
        return MStatus(MS::kSuccess);
    });
}

MStatus MFnNurbsCurve::getPointAtParam(double param, MPoint& point, MSpace::Space space) const {
    return withCurve(object_, [&](const CurveSource& source) {
        const NurbsCurve& curve = *source.curve;
        // The curve is evaluated inside its domain in all cases, so `point` receives the nearer
        // end even when the parameter is then reported as invalid.
        const double held = std::clamp(param, curve.start(), curve.end());
        point = source.inSpace(curve.point(held), space);
        // Rounding at the ends is forgiven in proportion to the domain. Over 0 to 4 the slack is
        // 4e-10, so 4 + 1e-10 succeeds and 4.1 fails.
        const double slack = 1e-10 * (curve.end() - curve.start());
        return std::abs(held - param) <= slack ? MStatus(MS::kSuccess) : MStatus(MS::kInvalidParameter);
    });
}

// A parameter outside the domain is moved to the nearer end and, unlike in getPointAtParam, does
// not affect the status.
MVector MFnNurbsCurve::tangent(double param, MSpace::Space space, MStatus* status) const {
    MVector direction;
    setStatus(status, withCurve(object_, [&](const CurveSource& source) {
                  const NurbsCurve& curve = *source.curve;
                  direction = curve.derivative(std::clamp(param, curve.start(), curve.end()));
                  if (space == MSpace::kWorld && source.world) {
                      direction *= *source.world;
                  }
                  // Normalised after the matrix, since a scale would change the length again.
                  // Where the derivative vanishes the result is a zero vector with kSuccess, which
                  // avoids dividing by zero.
                  const double size = direction.length();
                  direction = size > 0.0 ? direction / size : MVector();
                  return MStatus(MS::kSuccess);
              }));
    return direction;
}

double MFnNurbsCurve::length(double tolerance, MStatus* status) const {
    return valueOf(object_, status, 0.0, [&](const NurbsCurve& curve) {
        return curve.length(curve.start(), curve.end(), tolerance);
    });
}

// `length` is measured on the stored curve, as in length(), so a scale in the world matrix has to
// be taken out by the caller first.
double MFnNurbsCurve::findParamFromLength(double length, MStatus* status) const {
    return valueOf(object_, status, 0.0,
                   [&](const NurbsCurve& curve) { return curve.paramAtLength(length); });
}

// Goes to the attached object directly and not through curveSource, because an edit needs the data
// object that owns the curve; curveSource hands out a const curve. The flag is ignored.
MStatus MFnNurbsCurve::reverse(bool) {
    auto* data = objectAs<CurveDataObject>(object_);
    if (data == nullptr || data->geometry() == nullptr) {
        return MS::kFailure;
    }
    data->editable()->reverse();
    return MS::kSuccess;
}
