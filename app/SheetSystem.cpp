/*
 * Builds solver states without running a simulation step: either an empty solver filled by hand
 * with block entries, or a full sheet with an assembled matrix. All functions write straight into
 * the solver's public arrays, so the arrays must be sized first. For a sheet, set-up comes first,
 * then masses, pair stiffness, the mass on the diagonal and last the vertex numbering.
 */
#include "app/SheetSystem.h"

#include <algorithm>

namespace {

// Lumped masses from the rest areas, scaled to a mean of 1.
void setMassesFromAreas(ClothSolver& solver) {
    std::vector<double>& mass = solver.materials.mass;
    std::fill(mass.begin(), mass.end(), 0.0);
    double total = 0.0;
    for (int t = 0; t < solver.triangleCount; ++t) {
        // Each corner gets a third of its triangle's area. On a unit 2 x 2 sheet the shares are
        // 1/6, so two vertices collect 1/3 and two 1/6; the mean is 1/4, and the scaled masses are
        // 4/3 and 2/3.
        const double share = solver.restArea[static_cast<std::size_t>(t)] / 3.0;
        for (int corner = 0; corner < 3; ++corner) {
            mass[static_cast<std::size_t>(solver.triangles[3 * static_cast<std::size_t>(t) + corner])] +=
                share;
            total += share;
        }
    }
    const double mean = total / static_cast<double>(mass.size());
    for (double& m : mass) {
        m /= mean;
    }
}

// A spring-like coupling of a and b along their direction d: K = k (d d^T + 0.1 I) on both diagonal
// blocks and -K between them.
void addPairStiffness(ClothSolver& solver, int a, int b, double stiffness) {
    const std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
    double d[3], lengthSquared = 0.0;
    for (int k = 0; k < 3; ++k) {
        d[k] = x[3 * static_cast<std::size_t>(b) + k] - x[3 * static_cast<std::size_t>(a) + k];
        lengthSquared += d[k] * d[k];
    }
    Matrix3 block, negative;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Dividing by the squared length makes the direction unit without a square root; a and
            // b must not coincide. Stiffness 100 along x gives the diagonal 110, 10, 10: the small
            // identity part also resists sideways motion.
            block(i, j) = stiffness * (d[i] * d[j] / lengthSquared + (i == j ? 0.1 : 0.0));
            negative(i, j) = -block(i, j);
        }
    }
    for (const int v : {a, b}) {
        for (int e = 0; e < 9; ++e) {
            solver.diagonalBlocks[static_cast<std::size_t>(v)].m[e] += block.m[e];
        }
    }
    // The block is symmetric, so its values are the same whichever of a and b comes first.
    solver.addBlock(a, b, negative);
}

} // namespace

void sizeSolver(ClothSolver& solver, int vertexCount) {
    // The counts are set before the arrays are allocated, because allocateArrays takes its sizes
    // from the solver itself.
    solver.vertexCount = vertexCount;
    solver.dofCount = 3 * vertexCount;
    solver.triangleCount = solver.edgeCount = solver.bendCount = 0;
    solver.allocateArrays();
    std::fill(solver.materials.mass.begin(), solver.materials.mass.end(), 1.0);
}

int addStaticPair(ClothSolver& solver, int a, int b) {
    const int entry = solver.appendBlockEntry();
    // Tested before anything is recorded, so a failure leaves both neighbour lists as they were.
    if (entry < 0) {
        return -1;
    }
    // Row and column are the first degrees of freedom of the two vertices, the smaller first: the
    // pair (4, 2) gives row 6 and column 12, above the diagonal.
    solver.blockEntries[entry].row = 3 * std::min(a, b);
    solver.blockEntries[entry].col = 3 * std::max(a, b);
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        NeighbourList& list = solver.neighbourLists[static_cast<std::size_t>(from)];
        list.neighbours.push_back(to);
        list.blockIndices.push_back(entry);
    }
    // Counts every entry so far as static, so static pairs must be added before any others.
    solver.staticBlockEntryCount = solver.blockEntryCount;
    return entry;
}

// With nothing left out, both maps are the identity and the reduced system is as large as the full
// one.
void numberAllVertices(ClothSolver& solver) {
    solver.freeVertexCount = solver.vertexCount;
    solver.freeDofCount = solver.dofCount;
    for (int v = 0; v < solver.vertexCount; ++v) {
        solver.inSystem[static_cast<std::size_t>(v)] = 1;
        solver.vertexToFree[static_cast<std::size_t>(v)] = v;
        solver.freeToVertex[static_cast<std::size_t>(v)] = v;
    }
}

bool makeSheetSystem(ClothSolver& solver, const SheetSpec& spec, double stiffness) {
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    if (!solver.setupMesh(merged)) {
        return false;
    }
    setMassesFromAreas(solver);
    for (int e = 0; e < solver.edgeCount; ++e) {
        addPairStiffness(solver, solver.edges[2 * static_cast<std::size_t>(e)],
                         solver.edges[2 * static_cast<std::size_t>(e) + 1], stiffness);
    }
    for (int b = 0; b < solver.bendCount; ++b) {
        const int* element = &solver.bendElements[6 * static_cast<std::size_t>(b)];
        addPairStiffness(solver, element[0], element[3], 0.1 * stiffness);
    }
    // The pair terms alone cancel when all vertices move together, which would leave the matrix
    // singular; the positive masses make it definite.
    for (int v = 0; v < solver.vertexCount; ++v) {
        Matrix3& diagonal = solver.diagonalBlocks[static_cast<std::size_t>(v)];
        for (int k = 0; k < 3; ++k) {
            diagonal(k, k) += solver.materials.mass[static_cast<std::size_t>(v)];
        }
    }
    numberAllVertices(solver);
    return true;
}
