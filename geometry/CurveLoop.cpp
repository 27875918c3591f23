// Orders a pattern's boundary curves into one closed loop by nearest ends.
#include "geometry/CurveLoop.h"

#include <list>

CurveLoop orderCurveLoop(const std::vector<LoopCurve>& curves) {
    CurveLoop loop;
    if (curves.empty())
        return loop;
    const MPoint firstStart = curves[0].start;
    MPoint chainEnd = curves[0].end;
    double gapLimit = 0.1 * curves[0].length;
    loop.order.push_back(0);
    std::list<int> remaining;
    for (int position = 1; position < static_cast<int>(curves.size()); ++position)
        remaining.push_back(position);
    while (!remaining.empty()) {
        // Also the reach of the search: an end this far away or farther is never chosen.
        double best = 1.0e10;
        auto chosen = remaining.end();
        bool reversed = false;
        for (auto candidate = remaining.begin(); candidate != remaining.end(); ++candidate) {
            const LoopCurve& curve = curves[*candidate];
            if (chainEnd.distanceTo(curve.start) < best) {
                best = chainEnd.distanceTo(curve.start);
                chosen = candidate;
                reversed = false;
            }
            if (chainEnd.distanceTo(curve.end) < best) {
                best = chainEnd.distanceTo(curve.end);
                chosen = candidate;
                reversed = true;
            }
        }
        // No end compared as nearer, which also happens when coordinates are NaN. The empty order
        // tells the caller, while openGaps may still be non-zero.
        if (chosen == remaining.end()) {
            loop.order.clear();
            break;
        }
        // The gap is judged by the curve it leaves, not the one it leads to: after a curve of
        // length 20, a gap of 2 still counts as closed.
        if (best > gapLimit)
            ++loop.openGaps;
        const LoopCurve& placed = curves[*chosen];
        loop.order.push_back(*chosen);
        remaining.erase(chosen);
        gapLimit = 0.1 * placed.length;
        // A reversed curve is entered at its end, so its start becomes the free end.
        chainEnd = reversed ? placed.start : placed.end;
    }
    // With a single curve this compares its own two ends.
    if (chainEnd.distanceTo(firstStart) > gapLimit)
        ++loop.openGaps;
    return loop;
}
