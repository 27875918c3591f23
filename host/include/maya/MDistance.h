#pragma once

#include <maya/MStatus.h>

// A length. The internal unit is the centimetre; the UI unit is settable and centimetres by default.
class MDistance {
public:
    enum Unit {
        kInvalid,
        kInches,
        kFeet,
        kYards,
        kMiles,
        kMillimeters,
        kCentimeters,
        kKilometers,
        kMeters,
        kLast
    };

    MDistance() = default;
    MDistance(double value, Unit unit = kCentimeters) : value_(value), unit_(unit) {}

    double value() const { return value_; }
    Unit unit() const { return unit_; }
    MStatus setValue(double value);
    MStatus setUnit(Unit unit);
    double as(Unit unit) const;
    double asCentimeters() const { return as(kCentimeters); }
    double asMeters() const { return as(kMeters); }
    double asMillimeters() const { return as(kMillimeters); }
    double asInches() const { return as(kInches); }

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    static Unit internalUnit() { return kCentimeters; }
    static double uiToInternal(double value);
    static double internalToUI(double value);
    // Centimetres in one unit; 0 for kInvalid and kLast.
    static double centimetersPerUnit(Unit unit);

private:
    double value_ = 0.0;
    Unit unit_ = kCentimeters;
};
