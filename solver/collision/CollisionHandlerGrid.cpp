// The collision handler's grid: element boxes in the inflated or swept form, the grid over the cloth, the
// cell ranges of the cloth elements and the six bucket tables.
//
// Stages, in the order a caller runs them (all in this file):
//   cloth triangle boxes and bounds                           Bound_tri, measureClothTriangles
//   start cell size, collider triangle boxes and bounds       Bound_tri
//   cloth and collider vertex boxes                           boxVertices, boxColliderVertices
//   cells per axis and final cell size                        sizeGrid
//   triangle and vertex cell ranges, vertex, collider
//     triangle and collider vertex tables; on a later pass
//     the cloth triangle table kept up                        hash_triangles
//   collider edge boxes and table                             boxColliderEdges, hashColliderEdges
//   cloth edge boxes, ranges and table                        boxEdges, hashClothEdges
// The tables of the first pass fill in parallel through OrderedBucketFill, each bucket in element order.
#include "solver/collision/CollisionHandler.h"

#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"
#include "solver/collision/BoxUnion.h"
#include "solver/collision/ColliderSet.h"
#include "solver/collision/ElementCells.h"

namespace {

// A point shifted by the step's mean displacement.
struct ShiftedPoint {
    double p[3];
    ShiftedPoint(const double* x, const double (&shift)[3])
        : p{x[0] + shift[0], x[1] + shift[1], x[2] + shift[2]} {}
};

Aabb swept(Aabb end, const Aabb& start) {
    return end.merge(start);
}

// The cell of coordinate x on `axis`, held to [0, n - 1]; NaN gives 0. Below n - 1 a coordinate of 0 or more
// truncates to its floor, so no general floor is needed: every element box of every step comes through here.
int heldCell(const UniformGrid& grid, double x, int axis) {
    const double q = (x - grid.bounds.min[axis]) / grid.cellSize[axis];
    const int last = grid.dims[axis] - 1;
    if (!(q >= 0.0)) {
        return 0;
    }
    return q < last ? static_cast<int>(q) : last;
}

bool holdsCell(const CellRange& range, int i, int j, int k) {
    return i >= range[0] && i <= range[3] && j >= range[1] && j <= range[4] && k >= range[2] && k <= range[5];
}

// Enters a cloth element that moved on a later pass into the buckets of its new cells, in the order the
// grid walks them, each bucket once. The element already sits in every bucket of the cells it was last
// entered with (`entered`, null when it holds none), so only the cells new to it search their bucket:
// the search reads the whole bucket, and a small move keeps most cells.
void enterMovedElement(const UniformGrid& grid, IntList* buckets, int element, const CellRange& cells,
                       const CellRange* entered) {
    for (int i = cells[0]; i <= cells[3]; ++i) {
        for (int j = cells[1]; j <= cells[4]; ++j) {
            for (int k = cells[2]; k <= cells[5]; ++k) {
                if (entered && holdsCell(*entered, i, j, k)) {
                    continue;
                }
                IntList& bucket = buckets[grid.bucketOf(i, j, k)];
                if (!bucket.holdsFromEnd(element)) {
                    bucket.append(element);
                }
            }
        }
    }
}

} // namespace

double CollisionHandler::thicknessFactor(int v) const {
    return solver->thicknessMap[v];
}

double CollisionHandler::boxMargin() const {
    return solver->detector.boxMargin;
}

bool CollisionHandler::vertexCollidable(int v) const {
    return (solver->selfCollisionVertexFlags[v] || solver->solidCollisionVertexFlags[v]) &&
           !solver->neighbourLists[v].neighbours.empty();
}

bool CollisionHandler::edgeCollidable(int e) const {
    return solver->selfCollisionEdgeFlags[e] || solver->solidCollisionEdgeFlags[e];
}

bool CollisionHandler::triangleCollidable(int t) const {
    return solver->selfCollisionTriangleFlags[t] || solver->solidCollisionTriangleFlags[t];
}

bool CollisionHandler::collidersOverlapCloth() const {
    return colliders && colliderBounds.valid && clothBounds.overlaps(colliderBounds);
}

CellRange CollisionHandler::cellsOf(const Aabb& box) const {
    CellRange range;
    for (int a = 0; a < 3; ++a) {
        range[a] = heldCell(grid, box.min[a], a);
        range[3 + a] = heldCell(grid, box.max[a], a);
    }
    return range;
}

Aabb CollisionHandler::triangleBox(int t, BoxForm form) const {
    const int* corner = &triangles[3 * t];
    const double* x = endPositions;
    Aabb box = Aabb::fromTriangle(x + 3 * corner[0], x + 3 * corner[1], x + 3 * corner[2]);
    if (form == BoxForm::Inflated) {
        box.inflate(boxMargin() * std::max({thicknessFactor(corner[0]), thicknessFactor(corner[1]),
                                            thicknessFactor(corner[2])}));
        return box;
    }
    const ShiftedPoint a(startPositions + 3 * corner[0], meanDisplacement);
    const ShiftedPoint b(startPositions + 3 * corner[1], meanDisplacement);
    const ShiftedPoint c(startPositions + 3 * corner[2], meanDisplacement);
    return swept(box, Aabb::fromTriangle(a.p, b.p, c.p));
}

int CollisionHandler::measureClothTriangles(BoxForm form) {
    const auto held = [this](int v) { return solver->constraintFlag[v] == 1; };
    const auto sizesGrid = [&](int t) {
        const int* corner = &triangles[3 * t];
        return !(held(corner[0]) && held(corner[1]) && held(corner[2]));
    };
    sizingExtents.resize(static_cast<std::size_t>(triangleCount));
    const BoxUnion measured = unionInElementOrder(triangleCount, [&](int t) -> const Aabb* {
        std::array<double, 3>& extents = sizingExtents[t];
        extents = {0.0, 0.0, 0.0};
        if (!triangleCollidable(t)) {
            return nullptr;
        }
        triangleBoxes[t] = triangleBox(t, form);
        const Aabb& box = triangleBoxes[t];
        if (!sizesGrid(t)) {
            return nullptr;
        }
        for (int a = 0; a < 3; ++a) {
            extents[a] = box.extent(a);
        }
        return &box;
    });
    clothBounds = measured.bounds;
    return measured.count;
}

void CollisionHandler::Bound_tri(BoxForm form) {
    if (passIndex != 0) {
        const PassElements boxed = passElements(movedTriangles, triangleCount);
#pragma omp parallel for schedule(dynamic, 100) if (boxed.count >= kMinParallelCount)
        for (int k = 0; k < boxed.count; ++k) {
            const int t = boxed[k];
            if (triangleCollidable(t) && triangleActive(t)) {
                triangleBoxes[t] = triangleBox(t, form);
            }
        }
        return;
    }

    gridForm = form;
    const int measured = measureClothTriangles(form);
    if (clothBounds.isDegenerate()) {
        return;
    }
    // Summed on one thread in triangle order, the unmeasured triangles adding exact zeros: the sums' rounding
    // sets the cell size, which must not depend on the thread count.
    double extentSums[3] = {0.0, 0.0, 0.0};
    for (const std::array<double, 3>& extents : sizingExtents) {
        for (int a = 0; a < 3; ++a) {
            extentSums[a] += extents[a];
        }
    }
    const double L = meanEdgeLength;
    for (int a = 0; a < 3; ++a) {
        grid.cellSize[a] = std::max(L, std::min(4.0 * L, extentSums[a] / std::max(measured, 1)));
    }

    if (!colliders) {
        return;
    }
    const ColliderSet& set = *colliders;
    const double* current = set.currentPositions();
    const double* previous = set.previousPositions();
    const BoxUnion boxed = unionInElementOrder(set.triangleCount, [&](int c) -> const Aabb* {
        if (!set.triangleTakesPart(c)) {
            return nullptr;
        }
        const int* corner = &set.triangles[3 * c];
        Aabb box =
            Aabb::fromTriangle(current + 3 * corner[0], current + 3 * corner[1], current + 3 * corner[2]);
        if (form == BoxForm::Swept) {
            const ShiftedPoint a(previous + 3 * corner[0], meanDisplacement);
            const ShiftedPoint b(previous + 3 * corner[1], meanDisplacement);
            const ShiftedPoint d(previous + 3 * corner[2], meanDisplacement);
            box.merge(Aabb::fromTriangle(a.p, b.p, d.p));
        }
        colliderTriangleBoxes[c] = box;
        return &colliderTriangleBoxes[c];
    });
    colliderBounds = boxed.bounds;
}

void CollisionHandler::sizeGrid() {
    const double startSize[3] = {grid.cellSize[0], grid.cellSize[1], grid.cellSize[2]};
    grid.hashSize = hashSize;
    grid.size(clothBounds, startSize);
    // A flat cloth (a sheet moving as a whole, seen by swept boxes) keeps cells of the starting size on its
    // flat axis, so that collider elements above and below it still find their cells.
    for (int a = 0; a < 3; ++a) {
        if (clothBounds.extent(a) < startSize[a]) {
            grid.dims[a] = 1;
            grid.cellSize[a] = startSize[a];
        }
    }
}

void CollisionHandler::boxVertices(BoxForm form) {
    const PassElements boxed = passElements(movedVertices, vertexCount);
#pragma omp parallel for schedule(static) if (boxed.count >= kMinParallelCount)
    for (int k = 0; k < boxed.count; ++k) {
        const int v = boxed[k];
        if (!vertexCollidable(v) || !vertexActive(v)) {
            continue;
        }
        const double* end = endPositions + 3 * v;
        if (form == BoxForm::Inflated) {
            vertexBoxes[v] = Aabb::fromPoint(end);
            vertexBoxes[v].inflate(boxMargin() * thicknessFactor(v));
        } else {
            const ShiftedPoint start(startPositions + 3 * v, meanDisplacement);
            vertexBoxes[v] = Aabb::fromSegment(start.p, end);
        }
    }
}

void CollisionHandler::boxEdges(BoxForm form) {
    const PassElements boxed = passElements(movedEdges, edgeCount);
#pragma omp parallel for schedule(dynamic, 100) if (boxed.count >= kMinParallelCount)
    for (int k = 0; k < boxed.count; ++k) {
        const int e = boxed[k];
        if (!edgeCollidable(e) || !edgeActive(e)) {
            continue;
        }
        const int* end = &edges[2 * e];
        Aabb box = Aabb::fromSegment(endPositions + 3 * end[0], endPositions + 3 * end[1]);
        if (form == BoxForm::Inflated) {
            box.inflate(boxMargin() * std::max(thicknessFactor(end[0]), thicknessFactor(end[1])));
        } else {
            const ShiftedPoint a(startPositions + 3 * end[0], meanDisplacement);
            const ShiftedPoint b(startPositions + 3 * end[1], meanDisplacement);
            box.merge(Aabb::fromSegment(a.p, b.p));
        }
        edgeBoxes[e] = box;
    }
}

void CollisionHandler::boxColliderVertices(BoxForm form) {
    const ColliderSet& set = *colliders;
    const double* current = set.currentPositions();
    const double* previous = set.previousPositions();
#pragma omp parallel for schedule(static) if (set.vertexCount >= kMinParallelCount)
    for (int y = 0; y < set.vertexCount; ++y) {
        if (!set.vertexTakesPart(y)) {
            continue;
        }
        if (form == BoxForm::Inflated) {
            colliderVertexBoxes[y] = Aabb::fromPoint(current + 3 * y);
        } else {
            const ShiftedPoint start(previous + 3 * y, meanDisplacement);
            colliderVertexBoxes[y] = Aabb::fromSegment(start.p, current + 3 * y);
        }
    }
}

void CollisionHandler::boxColliderEdges(BoxForm form) {
    const ColliderSet& set = *colliders;
    const double* current = set.currentPositions();
    const double* previous = set.previousPositions();
#pragma omp parallel for schedule(static) if (set.edgeCount >= kMinParallelCount)
    for (int u = 0; u < set.edgeCount; ++u) {
        if (!set.edgeTakesPart(u)) {
            continue;
        }
        const int* end = &set.edges[2 * u];
        Aabb box = Aabb::fromSegment(current + 3 * end[0], current + 3 * end[1]);
        if (form == BoxForm::Swept) {
            const ShiftedPoint a(previous + 3 * end[0], meanDisplacement);
            const ShiftedPoint b(previous + 3 * end[1], meanDisplacement);
            box.merge(Aabb::fromSegment(a.p, b.p));
        }
        colliderEdgeBoxes[u] = box;
    }
}

template <typename ForEachCell>
void CollisionHandler::hashColliderElements(IntList* buckets, const std::vector<Aabb>& boxes, int count,
                                            bool (ColliderSet::*takesPart)(int) const,
                                            ForEachCell forEachCell) {
    bucketFill.fill(
        buckets, hashSize, count,
        [&](int element, const auto& enter) {
            if (!(colliders->*takesPart)(element) || !boxes[element].overlaps(clothBounds)) {
                return;
            }
            forEachCell(element, [&](int b) {
                if (clothVertexBuckets[b].count() > 0) {
                    enter(b);
                }
            });
        },
        [&](int b, int element) {
            // Cells that share a bucket meet here one after another: one entry per bucket is enough.
            const IntList& bucket = buckets[b];
            return bucket.count() == 0 || bucket.last() != element;
        });
}

void CollisionHandler::hashClothElements(IntList* buckets, int count, const std::vector<Aabb>& boxes,
                                         std::vector<CellRange>& cells, std::vector<std::uint8_t>& entered,
                                         bool (CollisionHandler::*collidable)(int) const) {
    // Sized once per mesh; every element's flag is set below.
    entered.resize(static_cast<std::size_t>(count));
    bucketFill.fill(
        buckets, hashSize, count,
        [&](int element, const auto& enter) {
            const bool enters = (this->*collidable)(element) && boxes[element].overlaps(clothBounds);
            entered[element] = enters;
            if (enters) {
                cells[element] = cellsOf(boxes[element]);
                grid.forEachBucket(cells[element], enter);
            }
        },
        // Cloth elements enter every bucket of their cells, a bucket twice where two of their cells share it.
        [](int, int) { return true; });
}

void CollisionHandler::reenterCloth(IntList* buckets, int element, const std::vector<Aabb>& boxes,
                                    std::vector<CellRange>& cells, std::vector<std::uint8_t>& entered) {
    const CellRange previous = cells[element];
    cells[element] = cellsOf(boxes[element]);
    enterMovedElement(grid, buckets, element, cells[element], entered[element] ? &previous : nullptr);
    entered[element] = 1;
}

void CollisionHandler::hash_triangles() {
    if (passIndex != 0) {
        const PassElements clothTriangles = passElements(movedTriangles, triangleCount);
        for (int k = 0; k < clothTriangles.count; ++k) {
            const int t = clothTriangles[k];
            if (!triangleCollidable(t) || !triangleActive(t)) {
                continue;
            }
            if (trianglesTabled) {
                reenterCloth(clothTriangleBuckets.get(), t, triangleBoxes, triangleCells, triangleEntered);
            } else {
                triangleCells[t] = cellsOf(triangleBoxes[t]);
            }
        }
        const PassElements clothVertices = passElements(movedVertices, vertexCount);
        for (int k = 0; k < clothVertices.count; ++k) {
            const int v = clothVertices[k];
            if (vertexCollidable(v) && vertexActive(v)) {
                reenterCloth(clothVertexBuckets.get(), v, vertexBoxes, vertexCells, vertexEntered);
            }
        }
        return;
    }
    // A new grid: a later pass that wants the triangle table fills it anew.
    trianglesTabled = false;
#pragma omp parallel for schedule(static) if (triangleCount >= kMinParallelCount)
    for (int t = 0; t < triangleCount; ++t) {
        if (triangleCollidable(t) && triangleBoxes[t].overlaps(clothBounds)) {
            triangleCells[t] = cellsOf(triangleBoxes[t]);
        }
    }
    hashClothElements(clothVertexBuckets.get(), vertexCount, vertexBoxes, vertexCells, vertexEntered,
                      &CollisionHandler::vertexCollidable);
    if (!collidersOverlapCloth()) {
        return;
    }
    const ColliderSet& set = *colliders;
    const bool exact = gridForm == BoxForm::Inflated;
    hashColliderElements(colliderTriangleBuckets.get(), colliderTriangleBoxes, set.triangleCount,
                         &ColliderSet::triangleTakesPart, [&](int c, const auto& visit) {
                             const CellRange range = cellsOf(colliderTriangleBoxes[c]);
                             if (exact) {
                                 forEachCellOnPlane(grid, range, set.currentPoint(set.triangles[3 * c]),
                                                    set.triangleNormal(c), visit);
                             } else {
                                 grid.forEachBucket(range, visit);
                             }
                         });
    hashColliderElements(
        colliderVertexBuckets.get(), colliderVertexBoxes, set.vertexCount, &ColliderSet::vertexTakesPart,
        [&](int y, const auto& visit) { grid.forEachBucket(cellsOf(colliderVertexBoxes[y]), visit); });
}

void CollisionHandler::hashColliderEdges() {
    if (passIndex != 0 || !collidersOverlapCloth()) {
        return;
    }
    const ColliderSet& set = *colliders;
    const bool exact = gridForm == BoxForm::Inflated;
    hashColliderElements(colliderEdgeBuckets.get(), colliderEdgeBoxes, set.edgeCount,
                         &ColliderSet::edgeTakesPart, [&](int u, const auto& visit) {
                             const CellRange range = cellsOf(colliderEdgeBoxes[u]);
                             if (exact) {
                                 forEachCellOnSegment(grid, range, set.currentPoint(set.edges[2 * u]),
                                                      set.currentPoint(set.edges[2 * u + 1]), visit);
                             } else {
                                 grid.forEachBucket(range, visit);
                             }
                         });
}

void CollisionHandler::hashClothEdges() {
    if (passIndex != 0) {
        const PassElements clothEdges = passElements(movedEdges, edgeCount);
        for (int k = 0; k < clothEdges.count; ++k) {
            const int e = clothEdges[k];
            if (edgeCollidable(e) && edgeActive(e)) {
                reenterCloth(clothEdgeBuckets.get(), e, edgeBoxes, edgeCells, edgeEntered);
            }
        }
        return;
    }
    hashClothElements(clothEdgeBuckets.get(), edgeCount, edgeBoxes, edgeCells, edgeEntered,
                      &CollisionHandler::edgeCollidable);
}
