#pragma once

#include <functional>
#include <vector>

#include "solver/ClothSolver.h"
#include "solver/MeshGeometry.h"

// Cloth scenes for the self-collision tests: sheets folded and crumpled so that many parts lie within a
// thickness of each other, and an exhaustive search to hold the detector's grid against.

// The thickness unit of a side x side unit sheet: 0.15 x its mean rest edge length.
double unitSheetThickness(int side);
// A flat unit sheet of side x side vertices in the xz-plane.
MeshGeometry unitSheet(int side);
// The unit sheet folded across x = 0.5: each vertex beyond the fold, at distance fromFold from it, lands
// at x = 1 - x + 0.3 cells over the other half, and place(fromFold, point) then sets its height
// and may shift it.
MeshGeometry foldedUnitSheet(int side, const std::function<void(double, double*)>& place);

// A side x side sheet folded onto itself across x = 0.5, the upper half 0.8 thickness above the
// lower one, every vertex jittered by up to `jitter` thickness units; the same for the same seed. With
// `twoCloths`, a second flat cloth (cloth 1) lies 0.8 thickness below the folded one (cloth 0).
MeshGeometry foldedCrumpledSheet(int side, unsigned seed, double jitter, bool twoCloths = false);

// A solver over `mesh` with self-collision on and self recovery off; the detector's boxes and pairs are
// built from the initial positions.
void prepareDetector(ClothSolver& solver, const MeshGeometry& mesh);
void detect(ClothSolver& solver);

// One proximity pair as the detector's records list it: the heading element, the partner, the weights
// and the rest distance.
struct ListedPair {
    int element = 0;
    int partner = 0;
    std::vector<double> weights;
    double restDistance = 0.0;
    bool operator==(const ListedPair&) const = default;
    auto operator<=>(const ListedPair&) const = default;
};

// The pairs in the detector's records, in record and list order.
std::vector<ListedPair> listedVertexTrianglePairs(const ClothSolver& solver);
std::vector<ListedPair> listedEdgeEdgePairs(const ClothSolver& solver);

// The same pairs found by testing every triangle against every vertex and every edge against every
// other edge with the detector's filters and geometry, sorted.
std::vector<ListedPair> allVertexTrianglePairs(const ClothSolver& solver);
std::vector<ListedPair> allEdgeEdgePairs(const ClothSolver& solver);
