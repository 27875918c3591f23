#pragma once

#include <algorithm>
#include <cmath>

// The axis-aligned box of the collision code: element boxes, grid bounds and swept boxes. A plain value,
// rebuilt in place every step. No invariant min <= max is kept: every operation works per axis on what is
// stored, and a box in a freshly allocated element array (all zero, not valid) is a cleared box.
struct Aabb {
    bool valid = false;
    double min[3] = {0.0, 0.0, 0.0};
    double max[3] = {0.0, 0.0, 0.0};

    static Aabb fromPoint(const double* p) {
        Aabb box;
        box.valid = true;
        for (int a = 0; a < 3; ++a) {
            box.min[a] = box.max[a] = p[a];
        }
        return box;
    }
    static Aabb fromSegment(const double* p, const double* q) {
        Aabb box;
        box.valid = true;
        for (int a = 0; a < 3; ++a) {
            box.min[a] = std::min(p[a], q[a]);
            box.max[a] = std::max(p[a], q[a]);
        }
        return box;
    }
    static Aabb fromTriangle(const double* p, const double* q, const double* r) {
        Aabb box;
        box.valid = true;
        for (int a = 0; a < 3; ++a) {
            box.min[a] = std::min({p[a], q[a], r[a]});
            box.max[a] = std::max({p[a], q[a], r[a]});
        }
        return box;
    }

    // A box that is not valid takes the other's bounds as they are, whatever the other's own flag says.
    Aabb& merge(const Aabb& other) {
        if (!valid) {
            *this = other;
            valid = true;
            return *this;
        }
        for (int a = 0; a < 3; ++a) {
            min[a] = std::min(min[a], other.min[a]);
            max[a] = std::max(max[a], other.max[a]);
        }
        return *this;
    }

    // Closed intervals: boxes that only touch overlap. Written as "no strict separation" so that a NaN bound
    // never separates two boxes; validity is not consulted.
    bool overlaps(const Aabb& other) const {
        // Unrolled: the grid searches ask this of every candidate they meet.
#pragma GCC unroll 3
        for (int a = 0; a < 3; ++a) {
            if (min[a] > other.max[a] || other.min[a] > max[a]) {
                return false;
            }
        }
        return true;
    }

    double extent(int axis) const { return std::abs(max[axis] - min[axis]); }
    double extentX() const { return extent(0); }
    double extentY() const { return extent(1); }
    double extentZ() const { return extent(2); }

    // Every user inflates by a margin of zero or more; a negative amount changes nothing at all.
    void inflateAxis(int axis, double d) {
        if (d < 0.0) {
            return;
        }
        min[axis] -= d;
        max[axis] += d;
        valid = true;
    }
    void inflateX(double d) { inflateAxis(0, d); }
    void inflateY(double d) { inflateAxis(1, d); }
    void inflateZ(double d) { inflateAxis(2, d); }
    void inflate(double d) {
        for (int a = 0; a < 3; ++a) {
            inflateAxis(a, d);
        }
    }

    // Only a point box is degenerate; a flat box with extent on one or two axes is not.
    bool isDegenerate() const { return std::max({extentX(), extentY(), extentZ()}) == 0.0; }

    void clear() { *this = Aabb{}; }
};
