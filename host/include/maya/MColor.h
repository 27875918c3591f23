/*
 * Holds four unclamped floats that default to opaque black. Equality is exact per component, so
 * colours that differ only by rounding are unequal.
 */
#pragma once

// A colour with alpha, components as floats.
class MColor {
public:
    MColor() = default;
    MColor(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}

    bool operator==(const MColor& other) const {
        return r == other.r && g == other.g && b == other.b && a == other.a;
    }
    bool operator!=(const MColor& other) const { return !(*this == other); }

    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
};
