#pragma once

#include "CurveFixtures.h"

#include "geometry/wfDiscretizer.h"

#include <maya/MIntArray.h>

// Two 50 x 100 panels 10 apart (z = 0 and z = 10), tessellated as the discretizer would at
// `pointsPerMetre`, in one stitcher: panel 0 holds curves 0-3 (bottom, right, top, left), panel 1 curves 4-7.
inline wfStitcher tubePanels(int pointsPerMetre) {
    const int across = static_cast<int>(0.5 * pointsPerMetre + 0.5);
    const int along = static_cast<int>(1.0 * pointsPerMetre + 0.5);
    const int counts[] = {across, along, across, along};
    wfStitcher garment;
    for (int panel = 0; panel < 2; ++panel) {
        wfStitcher piece;
        wfDiscretizer::triangulatePattern(rectangleCurves(50, 100, false, 10.0 * panel), MIntArray(counts, 4),
                                          panel == 0 ? garment : piece, 0.0, 1.0, 1.0, 0, 0, panel);
        if (panel > 0)
            garment.addPiece(piece);
    }
    return garment;
}

// Sews the long sides of the two panels onto each other: a tube.
inline void sewTube(wfStitcher& garment, double creaseAngle = 0.0) {
    garment.sewSeam(1, 5, 0, creaseAngle);
    garment.sewSeam(3, 7, 0, creaseAngle);
}
