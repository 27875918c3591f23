#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>

// The context of an evaluation: the normal one (the current time, the nodes' own data blocks) or one at
// another time, whose evaluation leaves the normal values alone.
class MDGContext {
public:
    MDGContext() = default;
    explicit MDGContext(const MTime& time) : normal_(false), time_(time) {}

    bool isNormal() const { return normal_; }
    // The context's time; the current time for the normal context.
    MStatus getTime(MTime& time) const;
    MTime getTime() const;

    static MDGContext fsNormal;

private:
    bool normal_ = true;
    MTime time_;
};
