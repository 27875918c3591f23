#pragma once

#include <cmath>

// A 3-vector value for the element kernels, which read their corners out of the flat 3N vectors.
struct Vector3 {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    // The vertex `vertex` of a flat 3N vector.
    static Vector3 at(const double* flat, int vertex) {
        const double* p = flat + 3 * vertex;
        return {p[0], p[1], p[2]};
    }
    double operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
    return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(double s, const Vector3& a) {
    return {s * a.x, s * a.y, s * a.z};
}
inline Vector3& operator+=(Vector3& a, const Vector3& b) {
    a = a + b;
    return a;
}
inline double dot(const Vector3& a, const Vector3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vector3 cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double length(const Vector3& a) {
    return std::sqrt(dot(a, a));
}
// a / |a|, or a itself when its length is zero.
inline Vector3 unitOrZero(const Vector3& a, double lengthOfA) {
    return lengthOfA != 0.0 ? Vector3{a.x / lengthOfA, a.y / lengthOfA, a.z / lengthOfA} : a;
}
