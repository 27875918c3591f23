#pragma once

#include <vector>

#include "solver/ClothSolver.h"
#include "solver/MeshGeometry.h"

// Cloth that already passes through itself, for the intersection analysis and untangling tests. Every
// sheet is a unit square of side x side vertices; heights are in thickness units of that sheet.

// Two cloths: a flat sheet at height 0 (cloth 0, the first side x side vertices) and, shifted by a
// fraction of a cell, a second sheet `below` under it whose middle rises in a round dome to `above` over
// it (cloth 1). The dome pierces the flat sheet along a closed loop of radius loopRadius().
struct DomeScene {
    int side = 0;
    double below = 0.0;
    double above = 0.0;
    double domeRadius = 0.3;

    MeshGeometry mesh() const;
    // The height of the second sheet at (x, z), in the same units as the positions.
    double domeHeight(double x, double z) const;
    double loopRadius() const;
};

// One sheet folded across x = 0.5: the half beyond the fold lies over the other half, `over` above it at
// the fold and descending to `under` below it at its free edge, so that the flap pierces the lower half
// along a line parallel to the fold. The flap spans z from -flapMargin to 1 + flapMargin (flapMargin
// negative: narrower than the lower half), so that the line reaches the lower half's border on both sides
// or, for a narrower flap, ends inside it.
struct FoldThroughScene {
    int side = 0;
    double over = 0.0;
    double under = 0.0;
    double flapMargin = 0.02;

    MeshGeometry mesh() const;
    // Where the flap passes through the lower half's plane.
    double lineX() const { return 0.5 * under / (over + under); }
    // Whether vertex v belongs to the folded flap.
    bool inFlap(int v) const;
};

// One sheet folded across x = 0.5 whose flap, seen from the fold, dips below the lower half inside a
// half disc of radius `radius` around the fold point at z = `centre` and rises above it outside, `depth`
// thickness units either way from two cells off the fold on (and proportionally less closer to it). The
// flap pierces the lower half along an arc that starts and ends at the fold, whose vertices both halves
// share.
struct FoldedArcScene {
    int side = 0;
    double depth = 2.0;
    double radius = 0.25;
    double centre = 0.5;

    MeshGeometry mesh() const;
    // Where a point of the flap at distance `fromFold` from the fold and at z lies against the arc: below
    // 0 inside it.
    double arcSide(double fromFold, double z) const;
    bool inFlap(int v) const { return (v % side) > (side - 1) / 2; }
};

// A solver over `mesh` with self-collision and self recovery on (correction passes and collider contact
// off), stepped at 240 steps per second with a light material and no gravity.
void prepareTangledCloth(ClothSolver& solver, const MeshGeometry& mesh);

// Copies the current positions into the detector and runs its boxes and the intersection analysis.
void analyze(ClothSolver& solver);

// The number of pairs of triangles that share no vertex and intersect, by exact test, at the current
// positions.
int crossingTrianglePairs(const ClothSolver& solver);
