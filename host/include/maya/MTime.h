#pragma once

#include <maya/MStatus.h>

#include <cstdint>

// A time held exactly as a whole number of ticks (141,120,000 per second, which every frame rate below
// divides), shown in a unit. The UI unit is settable and is film (24 frames per second) by default.
class MTime {
public:
    enum Unit {
        kInvalid,
        kHours,
        kMinutes,
        kSeconds,
        kMilliseconds,
        kGames,
        kFilm,
        kPALFrame,
        kNTSCFrame,
        kShowScan,
        kPALField,
        kNTSCField,
        k2FPS,
        k3FPS,
        k4FPS,
        k5FPS,
        k6FPS,
        k8FPS,
        k10FPS,
        k12FPS,
        k16FPS,
        k20FPS,
        k40FPS,
        k75FPS,
        k80FPS,
        k100FPS,
        k120FPS,
        k125FPS,
        k150FPS,
        k200FPS,
        k240FPS,
        k250FPS,
        k300FPS,
        k375FPS,
        k400FPS,
        k500FPS,
        k600FPS,
        k750FPS,
        k1200FPS,
        k1500FPS,
        k2000FPS,
        k3000FPS,
        k6000FPS,
        kLast
    };

    static constexpr std::int64_t kTicksPerSecond = 141120000;

    MTime() : unit_(uiUnit()) {}
    // In film frames unless a unit is given, whatever the UI unit; kInvalid means the UI unit.
    MTime(double value, Unit unit = kFilm);

    double value() const { return as(unit_); }
    Unit unit() const { return unit_; }
    MStatus setValue(double value);
    // Keeps the time and changes the unit it is shown in.
    MStatus setUnit(Unit unit);
    double as(Unit unit) const;
    double asUnits(Unit unit) const { return as(unit); }
    std::int64_t ticks() const { return ticks_; }
    static MTime fromTicks(std::int64_t ticks, Unit unit = kInvalid);

    static Unit uiUnit();
    static MStatus setUIUnit(Unit unit);
    // Ticks in one unit; 0 for kInvalid and kLast.
    static std::int64_t ticksPerUnit(Unit unit);

    MTime operator+(const MTime& other) const { return fromTicks(ticks_ + other.ticks_, unit_); }
    MTime operator-(const MTime& other) const { return fromTicks(ticks_ - other.ticks_, unit_); }
    MTime operator+(double value) const { return *this + MTime(value, unit_); }
    MTime operator-(double value) const { return *this - MTime(value, unit_); }
    MTime operator*(double factor) const;
    MTime operator/(double divisor) const { return *this * (1.0 / divisor); }
    MTime& operator+=(const MTime& other) { return *this = *this + other; }
    MTime& operator-=(const MTime& other) { return *this = *this - other; }
    MTime& operator+=(double value) { return *this = *this + value; }
    MTime& operator-=(double value) { return *this = *this - value; }

    bool operator==(const MTime& other) const { return ticks_ == other.ticks_; }
    bool operator!=(const MTime& other) const { return ticks_ != other.ticks_; }
    bool operator<(const MTime& other) const { return ticks_ < other.ticks_; }
    bool operator<=(const MTime& other) const { return ticks_ <= other.ticks_; }
    bool operator>(const MTime& other) const { return ticks_ > other.ticks_; }
    bool operator>=(const MTime& other) const { return ticks_ >= other.ticks_; }

private:
    std::int64_t ticks_ = 0;
    Unit unit_;
};
