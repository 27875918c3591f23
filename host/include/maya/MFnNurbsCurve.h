#pragma once

#include <maya/MDagPath.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnBase.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MVector.h>

// Works on a NURBS curve: curve data, a nurbsCurve node, or a path to one. On a node or path the curve is
// the node's evaluated `local` output and world space is the node's world matrix; on data, world space
// applies the matrix that a shape's world output attached. Lengths are measured in object space.
//
// Knots follow the host's convention: numCVs + degree - 1 of them; the parameter runs over the knot
// domain [knot[degree - 1], knot[numCVs - 1]]. A rational curve's control points carry their weight in w.
class MFnNurbsCurve : public MFnBase {
public:
    enum Form { kInvalid, kOpen, kClosed, kPeriodic, kLast };

    MFnNurbsCurve() = default;
    explicit MFnNurbsCurve(const MObject& object, MStatus* status = nullptr);
    explicit MFnNurbsCurve(const MDagPath& path, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kNurbsCurve; }
    MStatus setObject(const MObject& object) override;
    MStatus setObject(const MDagPath& path);

    // Builds the curve into a curve data object (`parentOrOwner`), which it returns. Refused for a degree
    // below 1, too few control points, a knot count that does not fit, decreasing knots, an empty domain
    // or (rational) a weight that is not positive. Without `createRational` the weights are taken as 1.
    MObject create(const MPointArray& controlVertices, const MDoubleArray& knotSequences, unsigned degree,
                   Form form, bool create2D, bool createRational,
                   const MObject& parentOrOwner = MObject::kNullObj, MStatus* status = nullptr);
    // Copies a curve (data or node) into a curve data object, without any attached matrix.
    MObject copy(const MObject& source, const MObject& parentOrOwner = MObject::kNullObj,
                 MStatus* status = nullptr);

    int degree(MStatus* status = nullptr) const;
    int numCVs(MStatus* status = nullptr) const;
    int numKnots(MStatus* status = nullptr) const;
    int numSpans(MStatus* status = nullptr) const;
    Form form(MStatus* status = nullptr) const;
    MStatus getCVs(MPointArray& controlVertices, MSpace::Space space = MSpace::kObject) const;
    MStatus getKnots(MDoubleArray& knots) const;
    MStatus getKnotDomain(double& start, double& end) const;

    // By de Boor's algorithm. A parameter outside the domain is held to it and reported as invalid.
    MStatus getPointAtParam(double param, MPoint& point, MSpace::Space space = MSpace::kObject) const;
    // The unit tangent (zero where the curve stands still).
    MVector tangent(double param, MSpace::Space space = MSpace::kObject, MStatus* status = nullptr) const;
    // The arc length, to within `tolerance`.
    double length(double tolerance = 1.0e-3, MStatus* status = nullptr) const;
    // The parameter at which the arc length from the start of the domain reaches `length`; held to the
    // domain for a length below 0 or beyond the curve's.
    double findParamFromLength(double length, MStatus* status = nullptr) const;
    // Runs the curve the other way, over the same domain. Only curve data can be changed.
    MStatus reverse(bool constructionHistory = false);
};
