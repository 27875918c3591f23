/*
 * Creates, evaluates, measures and reverses NURBS curves. Evaluation finds the knot span of a
 * parameter and runs de Boor's algorithm there in homogeneous coordinates; point and derivative
 * then divide the weight out. Arc length integrates the derivative's magnitude, and the search for
 * a parameter at a length inverts that integral. The checks in create are what the later code
 * rests on: it indexes knots and divides by span widths and weights without testing them again.
 */
#include "geometry/NurbsCurve.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wfhost {

namespace {

// Five-point Gauss-Legendre on [a, b].
template <typename F> double gaussLegendre(const F& f, double a, double b) {
    static constexpr std::array<double, 5> nodes{0.0, -0.5384693101056831, 0.5384693101056831,
                                                 -0.9061798459386640, 0.9061798459386640};
    static constexpr std::array<double, 5> weights{0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                                   0.2369268850561891, 0.2369268850561891};
    // The nodes lie in [-1, 1], so they are scaled by half the interval and shifted to its middle.
    // The weights add up to 2, so a constant 1 integrates to b - a.
    const double half = 0.5 * (b - a);
    const double middle = 0.5 * (a + b);
    double sum = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        sum += weights[i] * f(middle + half * nodes[i]);
    }
    return sum * half;
}

// `whole` is the caller's estimate over [a, b]. It is compared with the sum of the two halves, and
// each half's estimate becomes the `whole` of its own recursion, so nothing is integrated twice.
template <typename F>
double adaptive(const F& f, double a, double b, double whole, double tolerance, int depth) {
    const double middle = 0.5 * (a + b);
    const double left = gaussLegendre(f, a, middle);
    const double right = gaussLegendre(f, middle, b);
    // A NaN estimate would fail the tolerance test at every level and recurse to the full depth on
    // both sides, so a value that is not finite stops at once. The depth limit bounds integrands
    // that do not settle.
    if (depth >= 40 || !std::isfinite(whole) || std::abs(left + right - whole) <= tolerance) {
        return left + right;
    }
    // Each half gets half the tolerance, so the errors allowed in the parts add up to no more than
    // the whole's.
    return adaptive(f, a, middle, left, 0.5 * tolerance, depth + 1) +
           adaptive(f, middle, b, right, 0.5 * tolerance, depth + 1);
}

} // namespace

std::shared_ptr<NurbsCurve> NurbsCurve::create(std::vector<MPoint> cvs, std::vector<double> knots, int degree,
                                               int form, std::string& error) {
    const auto count = static_cast<long long>(cvs.size());
    if (degree < 1 || count < degree + 1) {
        error = "a curve needs a degree of at least 1 and more control points than its degree";
        return nullptr;
    }
    // The knot count must be checked before the domain test below, which indexes the knots by
    // count and degree.
    if (static_cast<long long>(knots.size()) != count + degree - 1) {
        error = "a curve has as many knots as control points plus its degree, less one";
        return nullptr;
    }
    if (!std::is_sorted(knots.begin(), knots.end()) || !(knots[count - 1] > knots[degree - 1])) {
        error = "the knots must not decrease and must span a domain";
        return nullptr;
    }
    // Written as a negation so that a NaN weight is rejected too. Positive weights keep the
    // curve's denominator above zero within the domain.
    if (std::any_of(cvs.begin(), cvs.end(), [](const MPoint& cv) { return !(cv.w > 0.0); })) {
        error = "a control point's weight must be positive";
        return nullptr;
    }
    const auto finite = [](double value) { return std::isfinite(value); };
    if (!std::all_of(knots.begin(), knots.end(), finite) ||
        !std::all_of(cvs.begin(), cvs.end(), [&](const MPoint& cv) {
            return finite(cv.x) && finite(cv.y) && finite(cv.z) && finite(cv.w);
        })) {
        error = "a curve's control points and knots must be finite numbers";
        return nullptr;
    }
    auto curve = std::make_shared<NurbsCurve>();
    curve->degree_ = degree;
    curve->form_ = form;
    curve->cvs_ = std::move(cvs);
    curve->knots_ = std::move(knots);
    return curve;
}

int NurbsCurve::spanOf(double t) const {
    // In the full knot vector U (U[i] = knots[i - 1]) the span k runs from U[k] to U[k + 1], p <= k < n.
    const int p = degree_;
    const int n = static_cast<int>(cvs_.size());
    const auto first = knots_.begin() + (p - 1);
    const auto last = knots_.begin() + (n - 1);
    // For degree 1 with knots 0, 1, 2, t = 1 finds k = 2, the span from 1 to 2: a parameter on an
    // inner knot belongs to the span that starts there. The clamp sends parameters outside the
    // domain to the first or last span.
    int k = static_cast<int>(std::upper_bound(first, last, t) - knots_.begin());
    k = std::clamp(k, p, n - 1);
    // A span without length would make evaluate divide by zero. The domain has a positive width,
    // so stepping back meets a span that has one.
    while (k > p && knots_[k] == knots_[k - 1]) {
        --k; // the end of the domain belongs to the last span that has a length
    }
    return k;
}

void NurbsCurve::evaluate(double t, Homogeneous& value, Homogeneous& slope) const {
    const int p = degree_;
    const int k = spanOf(t);
    const auto u = [&](int i) { return knots_[i - 1]; };
    std::vector<Homogeneous> d(p + 1);
    for (int i = 0; i <= p; ++i) {
        const MPoint& cv = cvs_[k - p + i];
        // Coordinates are multiplied by the weight so that a rational curve can be blended
        // linearly in four dimensions.
        d[i] = {cv.x * cv.w, cv.y * cv.w, cv.z * cv.w, cv.w};
    }
    const auto blend = [](const Homogeneous& a, const Homogeneous& b, double alpha) {
        return Homogeneous{a.x + alpha * (b.x - a.x), a.y + alpha * (b.y - a.y), a.z + alpha * (b.z - a.z),
                           a.w + alpha * (b.w - a.w)};
    };
    for (int r = 1; r <= p; ++r) {
        // The slope needs the two points left by the round before, so it is taken before the loop
        // below overwrites d[p].
        if (r == p) {
            // The derivative is the degree times the last round's difference over the span's width.
            const double factor = p / (u(k + 1) - u(k));
            slope = {factor * (d[p].x - d[p - 1].x), factor * (d[p].y - d[p - 1].y),
                     factor * (d[p].z - d[p - 1].z), factor * (d[p].w - d[p - 1].w)};
        }
        // Going downwards keeps d[i - 1] at its value from the previous round while d[i] is
        // replaced.
        for (int i = p; i >= r; --i) {
            const int j = k - p + i;
            // The two knots enclose the span k, so the divisor is never zero. For degree 1 with
            // knots 0, 1, 2 and t = 0.25, alpha is 0.25.
            const double alpha = (t - u(j)) / (u(j + p + 1 - r) - u(j));
            d[i] = blend(d[i - 1], d[i], alpha);
        }
    }
    value = d[p];
}

MPoint NurbsCurve::point(double t) const {
    Homogeneous value{};
    Homogeneous slope{};
    evaluate(t, value, slope);
    return MPoint(value.x / value.w, value.y / value.w, value.z / value.w);
}

MVector NurbsCurve::derivative(double t) const {
    Homogeneous value{};
    Homogeneous slope{};
    evaluate(t, value, slope);
    const MVector position(value.x / value.w, value.y / value.w, value.z / value.w);
    // The quotient rule for a weighted point divided by its weight: the weight's own slope, times
    // the position, is taken off first.
    return (MVector(slope.x, slope.y, slope.z) - position * slope.w) / value.w;
}

double NurbsCurve::length(double from, double to, double tolerance) const {
    if (!(to > from)) {
        return 0.0;
    }
    const auto speed = [this](double t) { return derivative(t).length(); };
    // The integral is split at inner knots because the speed may bend or jump there, which a
    // single quadrature would resolve poorly. Repeated knots add one break only.
    std::vector<double> breaks{from};
    for (int k = degree_; k < static_cast<int>(cvs_.size()); ++k) {
        const double knot = knots_[k - 1];
        if (knot > from && knot < to && knot > breaks.back()) {
            breaks.push_back(knot);
        }
    }
    breaks.push_back(to);
    // No tolerance is finer than what the arithmetic can give, a little above rounding on the curve's size.
    const double share = std::max(tolerance, 1e-13 * hullLength()) / static_cast<double>(breaks.size() - 1);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
        total += adaptive(speed, breaks[i], breaks[i + 1], gaussLegendre(speed, breaks[i], breaks[i + 1]),
                          share, 0);
    }
    return total;
}

double NurbsCurve::hullLength() const {
    double hull = 0.0;
    for (std::size_t i = 1; i < cvs_.size(); ++i) {
        hull += cvs_[i].distanceTo(cvs_[i - 1]);
    }
    return hull;
}

double NurbsCurve::paramAtLength(double s) const {
    // The floor keeps the tolerance above zero when all control points coincide.
    const double tight = 1e-13 * std::max(hullLength(), 1e-300);
    if (!(s > 0.0)) {
        return start();
    }
    // Find the knot span that holds the length, then the parameter in it by guarded Newton steps.
    double before = 0.0;
    for (int k = degree_; k < static_cast<int>(cvs_.size()); ++k) {
        const double a = knots_[k - 1];
        const double b = knots_[k];
        const double spanLength = length(a, b, tight);
        // Repeated knots have no width and are passed over, as are spans that end before the
        // length is reached.
        if (!(b > a) || before + spanLength < s) {
            before += spanLength;
            continue;
        }
        const double target = s - before;
        double low = a;
        double high = b;
        // The first guess assumes constant speed: 2.5 into a span of length 10 over parameters 0
        // to 2 starts at 0.5.
        double t = spanLength > 0.0 ? a + (b - a) * target / spanLength : a;
        for (int iteration = 0; iteration < 100; ++iteration) {
            const double excess = length(a, t, tight) - target;
            if (std::abs(excess) <= 10.0 * tight) {
                break;
            }
            (excess > 0.0 ? high : low) = t;
            const double speed = derivative(t).length();
            // At zero speed the step is set to low, which fails the strict test below and so falls
            // back to bisection.
            const double newton = speed > 0.0 ? t - excess / speed : low;
            t = newton > low && newton < high ? newton : 0.5 * (low + high);
        }
        return t;
    }
    // A length beyond the curve's own gives the end of the domain.
    return end();
}

void NurbsCurve::reverse() {
    std::reverse(cvs_.begin(), cvs_.end());
    // Subtracting from the sum mirrors the knots, and reversing them first keeps them ascending:
    // 0, 0, 1, 3 becomes 0, 2, 3, 3.
    const double sum = knots_.front() + knots_.back();
    std::reverse(knots_.begin(), knots_.end());
    for (double& knot : knots_) {
        knot = sum - knot;
    }
}

} // namespace wfhost
