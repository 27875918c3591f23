#pragma once

#include <maya/MPoint.h>

#include <vector>

// What the loop ordering needs of one boundary curve: its ends in world space and its arc length.
struct LoopCurve {
    MPoint start;
    MPoint end;
    double length = 0.0;
};

struct CurveLoop {
    std::vector<int> order; // positions of the curves in loop order; empty when no chain could be built
    int openGaps = 0; // gaps wider than a tenth of the curve ending the chain there, the closing one too
};

// Chains the curves into one loop: curve 0 first, then each time the curve whose start or end lies nearest
// to the chain's free end (on a tie the lower position, and its start before its end).
CurveLoop orderCurveLoop(const std::vector<LoopCurve>& curves);
