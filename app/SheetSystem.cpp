#include "app/SheetSystem.h"

#include <algorithm>
#include <cmath>

namespace {

void setCounts(ClothSolver& solver, const MeshGeometry& mesh) {
    solver.vertexCount = mesh.vertexCount();
    solver.dofCount = 3 * solver.vertexCount;
    solver.triangleCount = mesh.triangleCount();
    solver.edgeCount = mesh.edgeCount();
    solver.bendCount = mesh.facePairCount();
}

// The corner of triangle t that is not on the edge it shares with triangle other.
int oppositeCorner(const MeshGeometry& mesh, int t, int other) {
    for (int corner = 0; corner < 3; ++corner) {
        const int v = mesh.triangles[3 * t + corner];
        const auto first = mesh.triangles.begin() + 3 * other;
        if (std::find(first, first + 3, v) == first + 3) {
            return v;
        }
    }
    return mesh.triangles[3 * t];
}

void setMassesFromAreas(ClothSolver& solver, const MeshGeometry& mesh) {
    std::vector<double>& mass = solver.materials.mass;
    std::fill(mass.begin(), mass.end(), 0.0);
    double total = 0.0;
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        const double* p[3];
        for (int corner = 0; corner < 3; ++corner) {
            p[corner] = &mesh.positions[3 * static_cast<std::size_t>(mesh.triangles[3 * t + corner])];
        }
        double e1[3], e2[3];
        for (int k = 0; k < 3; ++k) {
            e1[k] = p[1][k] - p[0][k];
            e2[k] = p[2][k] - p[0][k];
        }
        const double cross[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                 e1[0] * e2[1] - e1[1] * e2[0]};
        const double share = std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]) / 6.0;
        for (int corner = 0; corner < 3; ++corner) {
            mass[static_cast<std::size_t>(mesh.triangles[3 * t + corner])] += share;
            total += share;
        }
    }
    const double mean = total / static_cast<double>(mass.size());
    for (double& m : mass) {
        m /= mean;
    }
}

void addPairStiffness(ClothSolver& solver, int entry, double stiffness) {
    if (entry < 0) {
        return;
    }
    const BlockEntry& pair = solver.blockEntries[entry];
    const int a = pair.row / 3, b = pair.col / 3;
    const std::vector<double>& x = solver.positionBuffers[solver.currentBuffer];
    double d[3], length = 0.0;
    for (int k = 0; k < 3; ++k) {
        d[k] = x[3 * static_cast<std::size_t>(b) + k] - x[3 * static_cast<std::size_t>(a) + k];
        length += d[k] * d[k];
    }
    length = std::sqrt(length);
    Matrix3 block, negative;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            block(i, j) = stiffness * (d[i] * d[j] / (length * length) + (i == j ? 0.1 : 0.0));
            negative(i, j) = -block(i, j);
        }
    }
    for (const int v : {a, b}) {
        for (int e = 0; e < 9; ++e) {
            solver.diagonalBlocks[static_cast<std::size_t>(v)].m[e] += block.m[e];
        }
    }
    solver.addBlockAt(entry, a, b, negative);
}

} // namespace

void sizeSolver(ClothSolver& solver, int vertexCount) {
    MeshGeometry none;
    none.positions.assign(3 * static_cast<std::size_t>(vertexCount), 0.0);
    setCounts(solver, none);
    solver.allocateArrays();
    std::fill(solver.materials.mass.begin(), solver.materials.mass.end(), 1.0);
}

int addStaticPair(ClothSolver& solver, int a, int b) {
    const int entry = solver.appendBlockEntry();
    if (entry < 0) {
        return -1;
    }
    solver.blockEntries[entry].row = 3 * std::min(a, b);
    solver.blockEntries[entry].col = 3 * std::max(a, b);
    for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
        NeighbourList& list = solver.neighbourLists[static_cast<std::size_t>(from)];
        list.neighbours.push_back(to);
        list.blockIndices.push_back(entry);
    }
    solver.staticBlockEntryCount = solver.blockEntryCount;
    return entry;
}

void numberAllVertices(ClothSolver& solver) {
    solver.freeVertexCount = solver.vertexCount;
    solver.freeDofCount = solver.dofCount;
    for (int v = 0; v < solver.vertexCount; ++v) {
        solver.inSystem[static_cast<std::size_t>(v)] = 1;
        solver.vertexToFree[static_cast<std::size_t>(v)] = v;
        solver.freeToVertex[static_cast<std::size_t>(v)] = v;
    }
}

void makeSheetSystem(ClothSolver& solver, const SheetSpec& spec, double stiffness) {
    const MeshGeometry mesh = makeSheetMesh(spec);
    setCounts(solver, mesh);
    solver.allocateArrays();
    for (auto& buffer : solver.positionBuffers) {
        std::copy(mesh.positions.begin(), mesh.positions.end(), buffer.begin());
    }
    for (int t = 0; t < mesh.triangleCount(); ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            solver.vertexTriangles[static_cast<std::size_t>(mesh.triangles[3 * t + corner])].push_back(t);
        }
    }
    setMassesFromAreas(solver, mesh);

    for (int e = 0; e < mesh.edgeCount(); ++e) {
        addPairStiffness(solver, addStaticPair(solver, mesh.edges[2 * e], mesh.edges[2 * e + 1]), stiffness);
    }
    for (int b = 0; b < mesh.facePairCount(); ++b) {
        const int t1 = mesh.facePairs[2 * b], t2 = mesh.facePairs[2 * b + 1];
        const int entry = addStaticPair(solver, oppositeCorner(mesh, t1, t2), oppositeCorner(mesh, t2, t1));
        addPairStiffness(solver, entry, 0.1 * stiffness);
    }
    for (int v = 0; v < solver.vertexCount; ++v) {
        Matrix3& diagonal = solver.diagonalBlocks[static_cast<std::size_t>(v)];
        for (int k = 0; k < 3; ++k) {
            diagonal(k, k) += solver.materials.mass[static_cast<std::size_t>(v)];
        }
    }
    numberAllVertices(solver);
}
