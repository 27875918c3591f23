#pragma once

#include <maya/MPoint.h>
#include <maya/MVector.h>

#include <memory>
#include <string>
#include <vector>

namespace wfhost {

// A NURBS curve as the host keeps it. Knots follow the host's convention: numCVs + degree - 1 of them, the
// full knot vector without its first and last knot (which never affect the curve). Control points are
// cartesian x, y, z with the weight in w (1 for a non-rational curve). The parameter runs over the knot
// domain [knots[degree - 1], knots[numCVs - 1]].
class NurbsCurve {
public:
    // Null (with the reason in `error`) for a degree below 1, too few control points for the degree, a
    // knot count that does not fit, knots that decrease, an empty domain, a weight that is not positive or
    // a value that is not a finite number.
    static std::shared_ptr<NurbsCurve> create(std::vector<MPoint> cvs, std::vector<double> knots, int degree,
                                              int form, std::string& error);

    int degree() const { return degree_; }
    int form() const { return form_; }
    const std::vector<MPoint>& cvs() const { return cvs_; }
    const std::vector<double>& knots() const { return knots_; }
    double start() const { return knots_[degree_ - 1]; }
    double end() const { return knots_[cvs_.size() - 1]; }

    // The point and the first derivative at a parameter of the domain (de Boor's algorithm on the weighted
    // control points).
    MPoint point(double t) const;
    MVector derivative(double t) const;
    // The arc length between two parameters, by adaptive Gauss-Legendre quadrature over each knot span,
    // to within `tolerance`.
    double length(double from, double to, double tolerance) const;
    // The parameter at which the arc length from the start reaches `s`, held to the domain.
    double paramAtLength(double s) const;
    // Runs the curve the other way: the same points, met in the opposite order.
    void reverse();

private:
    struct Homogeneous {
        double x, y, z, w;
    };
    // The point (homogeneous) at t and its derivative, by de Boor's algorithm on the span that holds t.
    void evaluate(double t, Homogeneous& value, Homogeneous& slope) const;
    int spanOf(double t) const;
    // The length of the control polygon, which no part of the curve is longer than.
    double hullLength() const;

    int degree_ = 1;
    int form_ = 1;
    std::vector<MPoint> cvs_;
    std::vector<double> knots_;
};

} // namespace wfhost
