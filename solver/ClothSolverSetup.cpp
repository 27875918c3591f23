#include <algorithm>
#include <new>

#include "solver/BendElement.h"
#include "solver/ClothSolver.h"
#include "solver/ColourGroups.h"
#include "solver/MeshGeometry.h"
#include "solver/MeshValidation.h"
#include "solver/collision/CollisionDistances.h"

namespace {

constexpr int kBendInts = 6;
constexpr int kBendVertices = 4;

} // namespace

bool ClothSolver::setupMesh(const MeshGeometry& mesh) {
    if (validateMesh(mesh) != MeshFault::kNone) {
        return false;
    }
    if (vertexCount > 0 || triangleCount > 0) {
        clearMesh();
    }
    try {
        setCounts(mesh);
        allocateArrays();
        copyMesh(mesh);
        bendGroups = colourGroups(bendElements, kBendInts, kBendVertices, vertexCount);
        triangleGroups = colourGroups(triangles, 3, 3, vertexCount);
        computeRestShape(mesh);
        buildVertexLists();
        if (createStaticBlockEntries() && findElementBlockIndices()) {
            configureCollision();
            // The flags start anew with the mesh; the vertices of the last constraint list that lie in it
            // stay out of collision.
            applyCollisionExclusion();
            return true;
        }
    } catch (const std::bad_alloc&) {
        // Falls through to the release below: a half-built mesh is never left behind.
    }
    clearMesh();
    return false;
}

void ClothSolver::clearMesh() {
    // The detector holds pointers into the arrays about to go.
    detector.initialize(0, nullptr, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr);
    releaseArrays();
    std::vector<std::vector<int>>().swap(bendGroups);
    std::vector<std::vector<int>>().swap(triangleGroups);
    vertexCount = dofCount = triangleCount = edgeCount = bendCount = 0;
    meanEdgeLength = 0.0;
}

void ClothSolver::setCounts(const MeshGeometry& mesh) {
    vertexCount = mesh.vertexCount();
    dofCount = 3 * vertexCount;
    triangleCount = mesh.triangleCount();
    edgeCount = mesh.edgeCount();
    bendCount = mesh.facePairCount();
}

void ClothSolver::copyMesh(const MeshGeometry& mesh) {
    for (auto& buffer : positionBuffers) {
        std::copy(mesh.positions.begin(), mesh.positions.end(), buffer.begin());
    }
    std::copy(mesh.vertexOwners.begin(), mesh.vertexOwners.end(), vertexCloth.begin());
    std::copy(mesh.triangles.begin(), mesh.triangles.end(), triangles.begin());
    std::copy(mesh.triangleEdges.begin(), mesh.triangleEdges.end(), triangleEdges.begin());
    std::copy(mesh.trianglePatterns.begin(), mesh.trianglePatterns.end(), trianglePatterns.begin());
    std::copy(mesh.edges.begin(), mesh.edges.end(), edges.begin());

    // Each edge records its first two triangles in triangle order; a third on the same edge is left out.
    // A negative edge id marks a corner without an edge.
    for (std::size_t corner = 0; corner < triangleEdges.size(); ++corner) {
        const int edge = triangleEdges[corner];
        if (edge < 0) {
            continue;
        }
        int* slots = &edgeTriangles[2 * static_cast<std::size_t>(edge)];
        int* freeSlot = std::find(slots, slots + 2, -1);
        if (freeSlot != slots + 2) {
            *freeSlot = static_cast<int>(corner / 3);
        }
    }

    for (int b = 0; b < bendCount; ++b) {
        const auto pair = 2 * static_cast<std::size_t>(b);
        // Validation has made sure that every face pair shares an edge.
        const auto element = *findBendElement(triangles, mesh.facePairs[pair], mesh.facePairs[pair + 1]);
        std::copy(element.begin(), element.end(),
                  bendElements.begin() + kBendInts * static_cast<std::ptrdiff_t>(b));
    }
}

void ClothSolver::buildVertexLists() {
    // Counting first lets every list be allocated once, at its final size.
    std::vector<int> triangleCounts(static_cast<std::size_t>(vertexCount), 0);
    std::vector<int> edgeCounts(static_cast<std::size_t>(vertexCount), 0);
    for (const int corner : triangles) {
        ++triangleCounts[corner];
    }
    for (const int end : edges) {
        ++edgeCounts[end];
    }
    std::vector<int> neighbourCounts = edgeCounts;
    for (int b = 0; b < bendCount; ++b) {
        ++neighbourCounts[bendElements[kBendInts * b]];
        ++neighbourCounts[bendElements[kBendInts * b + 3]];
    }
    for (int v = 0; v < vertexCount; ++v) {
        vertexTriangles[v].reserve(static_cast<std::size_t>(triangleCounts[v]));
        vertexEdges[v].reserve(static_cast<std::size_t>(edgeCounts[v]));
        neighbourLists[v].neighbours.reserve(static_cast<std::size_t>(neighbourCounts[v]));
        neighbourLists[v].blockIndices.assign(static_cast<std::size_t>(neighbourCounts[v]), -1);
    }

    for (int t = 0; t < triangleCount; ++t) {
        for (int corner = 0; corner < 3; ++corner) {
            vertexTriangles[triangles[3 * t + corner]].push_back(t);
        }
    }
    const auto couple = [this](int a, int b) {
        neighbourLists[a].neighbours.push_back(b);
        neighbourLists[b].neighbours.push_back(a);
    };
    for (int e = 0; e < edgeCount; ++e) {
        couple(edges[2 * e], edges[2 * e + 1]);
        vertexEdges[edges[2 * e]].push_back(e);
        vertexEdges[edges[2 * e + 1]].push_back(e);
    }
    // The two wing tips of a bend element are coupled by its Jacobian although no edge joins them.
    for (int b = 0; b < bendCount; ++b) {
        couple(bendElements[kBendInts * b], bendElements[kBendInts * b + 3]);
    }
}

void ClothSolver::configureCollision() {
    detector.initialize(vertexCount, positionBuffers[0].data(), triangleCount, triangles.data(), edgeCount,
                        edges.data(), triangleEdges.data(), edgeTriangles.data(), &vertexTriangles);
    const double thicknessUnit = kThicknessPerEdgeLength * meanEdgeLength;
    handler.setPositions(positionBuffers[currentBuffer].data(), positionBuffers[nextBuffer].data());
    handler.setClothMesh(vertexCount, triangleCount, triangles.data(), edgeCount, edges.data());
    handler.solver = this;
    handler.meanEdgeLength = meanEdgeLength;
    handler.contactDistance = kContactDistancePerEdgeLength * meanEdgeLength;
    detector.thickness = thicknessUnit;
    detector.minThickness = thicknessUnit;
    detector.boxMargin = kBoxMarginPerThickness * thicknessUnit;
    detector.owner = this;
    handler.setHashSize(collisionHashSize(triangleCount));
    detector.setHashSize(collisionHashSize(triangleCount));
}
