#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>

// The time slider: the current time and whether playback runs.
class MAnimControl {
public:
    static MTime currentTime();
    // Moves the current time; everything that follows time is dirtied.
    static MStatus setCurrentTime(const MTime& time);
    static bool isPlaying();
};
