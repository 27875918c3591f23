/*
 * Builds sheet meshes with layers lying close together, runs the solver's proximity detector on
 * them, and returns its pairs as plain lists. The same kind of list also comes from an exhaustive
 * search that tries element against element without buckets, so the two can be compared. Both
 * sides read the detector's own positions, boxes and recovery switch, so detect must have run
 * before a list is taken, and again after positions or parameters change. The exhaustive lists
 * come back sorted, the detector's in its stored order.
 */
#include "tests/solver/collision/DetectorScenes.h"

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "app/SheetMesh.h"
#include "solver/collision/ProximityGeometry.h"
#include "tests/solver/FallingCloth.h"

// 0.15 times the mean side of a right triangle with two legs dx and a diagonal of sqrt(2) dx. For
// side = 11, dx is 0.1 and the result about 0.0171. The side must be at least 2, or dx divides by
// zero.
double unitSheetThickness(int side) {
    const double dx = 1.0 / (side - 1);
    return 0.15 * dx * (2.0 + std::sqrt(2.0)) / 3.0;
}

MeshGeometry unitSheet(int side) {
    SheetSpec spec;
    spec.columns = spec.rows = side;
    return makeSheetMesh(spec);
}

namespace {

// Shifts each coordinate independently by up to amount either way. The generator starts from the
// seed on each call, so a scene can be repeated.
void jitter(MeshGeometry& mesh, double amount, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> offset(-amount, amount);
    for (double& coordinate : mesh.positions) {
        coordinate += offset(random);
    }
}

bool sharesVertex(const int* a, int aCount, const int* b, int bCount) {
    for (int i = 0; i < aCount; ++i) {
        for (int j = 0; j < bCount; ++j) {
            if (a[i] == b[j]) {
                return true;
            }
        }
    }
    return false;
}

// Region 0 goes with any other. A vertex in region 2 is allowed with {0, 2, 0} but not with {2, 3,
// 0}. The others are not compared among themselves.
bool regionAllows(const std::vector<int>& regions, int vertex, const int* others, int count) {
    const int region = regions[vertex];
    for (int k = 0; k < count; ++k) {
        if (region != 0 && regions[others[k]] != 0 && regions[others[k]] != region) {
            return false;
        }
    }
    return true;
}

// The factor depends on the pair as well as the vertex: one vertex can bring a different value
// against its own cloth than against another.
double factor(const ClothSolver& solver, int v, bool sameCloth) {
    return sameCloth ? solver.proximityCriterionMap[v] : solver.thicknessMap[v];
}

} // namespace

// Mirrors the part beyond x = 0.5 back over the rest. With side = 11, x = 0.7 becomes 0.3 + 0.03 =
// 0.33; the extra 0.3 dx keeps folded vertices from lining up with those they cover. The callback
// runs after x is set, so it may overwrite any coordinate, and it receives the distance from the
// fold, here 0.2.
MeshGeometry foldedUnitSheet(int side, const std::function<void(double, double*)>& place) {
    const double dx = 1.0 / (side - 1);
    MeshGeometry folded = unitSheet(side);
    for (std::size_t v = 0; v < folded.positions.size(); v += 3) {
        double* p = &folded.positions[v];
        if (p[0] > 0.5) {
            const double fromFold = p[0] - 0.5;
            p[0] = 1.0 - p[0] + 0.3 * dx;
            place(fromFold, p);
        }
    }
    return folded;
}

MeshGeometry foldedCrumpledSheet(int side, unsigned seed, double jitterInThickness, bool twoCloths) {
    const double h = unitSheetThickness(side);
    // Before jitter the folded layer lies 1.6 h above the second cloth, which is put at -0.8 h.
    MeshGeometry folded = foldedUnitSheet(side, [h](double, double* p) { p[1] = 0.8 * h; });
    jitter(folded, jitterInThickness * h, seed);
    MeshGeometry merged;
    merged.append(folded, 0);
    if (twoCloths) {
        MeshGeometry below = unitSheet(side);
        for (std::size_t v = 0; v < below.positions.size(); v += 3) {
            below.positions[v + 1] = -0.8 * h;
        }
        // A different seed, so the second sheet does not repeat the offsets of the first.
        jitter(below, jitterInThickness * h, seed + 1);
        merged.append(below, 1);
    }
    return merged;
}

// A failed assertion returns from this function only: the caller carries on, with detection not
// run.
void prepareDetector(ClothSolver& solver, const MeshGeometry& mesh) {
    ASSERT_TRUE(solver.setupMesh(mesh));
    SolverParameters settings;
    settings.selfRecovery = false;
    solver.setParameters(settings);
    ASSERT_TRUE(solver.setMaterials(
        std::vector<MaterialInput>(static_cast<std::size_t>(mesh.patternCount), fallingMaterial())));
    detect(solver);
}

void detect(ClothSolver& solver) {
    // Copied on each call, so a test can switch recovery in the parameters and detect again.
    solver.detector.selfRecovery = solver.parameters.selfRecovery;
    solver.detector.updateBoxes(solver.positionBuffers[solver.currentBuffer].data());
    solver.detector.findProximityPairs();
}

namespace {

template <typename Record>
std::vector<ListedPair> listed(const Record* records, int count, int weightsPerPair) {
    std::vector<ListedPair> pairs;
    for (int element = 0; element < count; ++element) {
        const ProximityPairs& list = records[element].pairs;
        for (int k = 0; k < list.partners.count(); ++k) {
            ListedPair pair{element, list.partners.at(k), {}, list.restDistances.at(k)};
            for (int w = 0; w < weightsPerPair; ++w) {
                // Weights lie flat, one group per partner: with four per pair, partner 2 owns
                // entries 8 to 11.
                pair.weights.push_back(list.weights.at(weightsPerPair * k + w));
            }
            pairs.push_back(pair);
        }
    }
    return pairs;
}

} // namespace

std::vector<ListedPair> listedVertexTrianglePairs(const ClothSolver& solver) {
    return listed(solver.detector.triangleRecords.get(), solver.triangleCount, 3);
}

std::vector<ListedPair> listedEdgeEdgePairs(const ClothSolver& solver) {
    return listed(solver.detector.edgeRecords.get(), solver.edgeCount, 4);
}

std::vector<ListedPair> allVertexTrianglePairs(const ClothSolver& solver) {
    const SelfCollisionDetector& detector = solver.detector;
    const double* x = detector.positions.data();
    const bool recovery = detector.selfRecovery;
    std::vector<ListedPair> pairs;
    for (int t = 0; t < solver.triangleCount; ++t) {
        const int* corner = &solver.triangles[3 * t];
        // Recovery admits triangles whose flag is off; the vertex flag below is required either
        // way.
        if (!(recovery || solver.selfCollisionTriangleFlags[t]) ||
            !detector.triangleBoxes[t].overlaps(detector.gridBox())) {
            continue;
        }
        for (int v = 0; v < solver.vertexCount; ++v) {
            if (!solver.selfCollisionVertexFlags[v] ||
                !detector.vertexBoxes[v].overlaps(detector.gridBox()) || sharesVertex(&v, 1, corner, 3) ||
                !solver.selfVertexTriangleEnabled(v, t) ||
                !regionAllows(solver.collisionRegionMap, v, corner, 3) ||
                !detector.triangleBoxes[t].overlaps(detector.vertexBoxes[v])) {
                continue;
            }
            // The first corner stands for the whole triangle's cloth.
            const bool same = solver.vertexCloth[v] == solver.vertexCloth[corner[0]];
            double w[3];
            double rest = 0.0;
            if (vertexTriangleProximity(Vector3::at(x, corner[0]), Vector3::at(x, corner[1]),
                                        Vector3::at(x, corner[2]), factor(solver, corner[0], same),
                                        factor(solver, corner[1], same), factor(solver, corner[2], same),
                                        Vector3::at(x, v), factor(solver, v, same), detector.thickness,
                                        detector.baryTolerance, w, rest)) {
                pairs.push_back({t, v, {w[0], w[1], w[2]}, rest});
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

std::vector<ListedPair> allEdgeEdgePairs(const ClothSolver& solver) {
    const SelfCollisionDetector& detector = solver.detector;
    const double* x = detector.positions.data();
    const bool recovery = detector.selfRecovery;
    const auto takesPart = [&](int e) {
        return (recovery || solver.selfCollisionEdgeFlags[e]) &&
               detector.edgeBoxes[e].overlaps(detector.gridBox());
    };
    std::vector<ListedPair> pairs;
    for (int e = 0; e < solver.edgeCount; ++e) {
        const int* ends = &solver.edges[2 * e];
        if (!takesPart(e)) {
            continue;
        }
        // Starting above e meets each pair once and lists it under the lower index.
        for (int g = e + 1; g < solver.edgeCount; ++g) {
            const int* other = &solver.edges[2 * g];
            // Recovery does not excuse the higher edge from its flag: with it on, pair (3, 7) may
            // have edge 3 unflagged, but not edge 7.
            if (!takesPart(g) || !solver.selfCollisionEdgeFlags[g] || !solver.selfEdgeEdgeEnabled(g, e) ||
                !detector.edgeBoxes[e].overlaps(detector.edgeBoxes[g]) || sharesVertex(ends, 2, other, 2) ||
                !regionAllows(solver.collisionRegionMap, other[0], ends, 2) ||
                !regionAllows(solver.collisionRegionMap, other[1], ends, 2)) {
                continue;
            }
            const bool same = solver.vertexCloth[other[0]] == solver.vertexCloth[ends[0]];
            const FactoredSegment a{Vector3::at(x, ends[0]), Vector3::at(x, ends[1]),
                                    factor(solver, ends[0], same), factor(solver, ends[1], same)};
            const FactoredSegment b{Vector3::at(x, other[0]), Vector3::at(x, other[1]),
                                    factor(solver, other[0], same), factor(solver, other[1], same)};
            EdgeProximity found;
            if (edgeEdgeProximity(a, b, detector.thickness, found)) {
                pairs.push_back({e, g, {found.t, 1.0 - found.t, found.s, 1.0 - found.s}, found.restDistance});
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
