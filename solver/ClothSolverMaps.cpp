/*
 * Stores maps that hold one value per vertex in the vertex, triangle and bend arrays the solver
 * reads. Setters pick a target and a shaping function and hand over to shared store methods, which
 * check the list size first, so a refused list returns false and leaves the target as it was.
 * Those methods write in place without resizing, so the targets need their full size beforehand.
 * The distribution methods multiply the material maps in, so a new map changes the materials when
 * they next run.
 */
#include <algorithm>
#include <numbers>
#include <span>

#include "solver/ClothSolver.h"

namespace {

double atLeastZero(double value) {
    // The order of the arguments matters for a NaN: the comparison 0.0 < NaN is false, so the
    // result is 0.0.
    return std::max(0.0, value);
}
double unchanged(double value) {
    return value;
}
double unitInterval(double value) {
    return std::clamp(value, 0.0, 1.0);
}
// The painted value 0.5 leaves the rest angle alone; 0 and 1 offset it by half a turn either way.
double wrinkleOffset(double value) {
    // Clamping first keeps the offset within half a turn: 0.75 gives a quarter turn, pi / 2, and
    // 1.5 counts as 1 and gives pi.
    return (unitInterval(value) - 0.5) * 2.0 * std::numbers::pi;
}

// Element e takes the shaped mean of the values of its `count` vertices, which are listed from
// elementData[stride * e + first] on.
void storeMeans(const std::vector<double>& values, std::span<const int> elementData, int stride, int first,
                int count, std::vector<double>& target, double (*shape)(double)) {
    // The size of the target sets the number of elements, so elementData must hold a full stride
    // for each of them.
    for (std::size_t e = 0; e < target.size(); ++e) {
        // With stride 6, first 1 and count 2, element 2 reads elementData[13] and elementData[14].
        const auto vertices = elementData.subspan(stride * e + static_cast<std::size_t>(first),
                                                  static_cast<std::size_t>(count));
        double sum = 0.0;
        for (const int vertex : vertices) {
            sum += values[vertex];
        }
        // The shape is applied to the mean, not to the single values: -1, 1 and 1 under
        // atLeastZero give 1/3, where clamping each value first would give 2/3.
        target[e] = shape(sum / count);
    }
}

// Collision maps switch an element on where its value passes one half.
bool collides(double value) {
    // The comparison is strict, so a value of exactly 0.5 leaves collision off.
    return value > 0.5;
}

} // namespace

bool ClothSolver::storeVertexMap(const std::vector<double>& values, std::vector<double>& target,
                                 double (*shape)(double)) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    std::transform(values.begin(), values.end(), target.begin(), shape);
    return true;
}

bool ClothSolver::storeTriangleMap(const std::vector<double>& values, std::vector<double>& target,
                                   double (*shape)(double)) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    storeMeans(values, triangles, 3, 0, 3, target, shape);
    return true;
}

// Slots 1 and 2 of the six integers per element are the hinge vertices; the wing tips in slots 0
// and 3 have no influence on the result.
bool ClothSolver::storeBendMap(const std::vector<double>& values, std::vector<double>& target,
                               double (*shape)(double)) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    // A bend element takes the mean of its two hinge vertices.
    storeMeans(values, bendElements, 6, 1, 2, target, shape);
    return true;
}

// Stores factors relative to the detector's thickness, which must be set and nonzero before the
// call. The factors are fixed at that moment: a later change of the thickness does not convert a
// stored map again.
bool ClothSolver::storeDistanceFactors(const std::vector<double>& values, std::vector<double>& target) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    // This floor keeps factor times thickness from falling below minThickness: with 0.1 and 0.5 no
    // factor is stored below 0.2.
    const double smallest = detector.minThickness / detector.thickness;
    for (int v = 0; v < vertexCount; ++v) {
        // A negative value is an absolute distance and is converted to a factor: -0.2 at thickness
        // 0.5 becomes 0.4. Zero and positive values are factors already.
        const double factor = values[v] < 0.0 ? -values[v] / detector.thickness : values[v];
        target[v] = std::max(factor, smallest);
    }
    return true;
}

bool ClothSolver::storeCollisionFlags(const std::vector<double>& values, bool vertexNeedsTriangle,
                                      std::vector<std::uint8_t>& vertexFlags,
                                      std::vector<std::uint8_t>& triangleFlags,
                                      std::vector<std::uint8_t>& edgeFlags) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    for (int v = 0; v < vertexCount; ++v) {
        // With vertexNeedsTriangle set, a vertex that belongs to no triangle stays off whatever
        // its value.
        vertexFlags[v] = collides(values[v]) && (!vertexNeedsTriangle || !vertexTriangles[v].empty());
    }
    for (int t = 0; t < triangleCount; ++t) {
        const int* corner = &triangles[3 * static_cast<std::size_t>(t)];
        // One corner above one half is enough, with no mean taken: 0.9, 0 and 0 switch the
        // triangle on although their mean is 0.3.
        triangleFlags[t] =
            collides(values[corner[0]]) || collides(values[corner[1]]) || collides(values[corner[2]]);
    }
    for (int e = 0; e < edgeCount; ++e) {
        // Edges read the map values rather than vertexFlags, so an edge can be on while
        // vertexNeedsTriangle keeps its end vertices off.
        edgeFlags[e] = collides(values[edges[2 * e]]) || collides(values[edges[2 * e + 1]]);
    }
    // Constrained vertices stay out of collision however often the maps arrive.
    applyCollisionExclusion();
    return true;
}

bool ClothSolver::setDensityMap(const std::vector<double>& values) {
    return storeVertexMap(values, densityMap, atLeastZero);
}
bool ClothSolver::setFrictionMap(const std::vector<double>& values) {
    return storeVertexMap(values, frictionMap, atLeastZero);
}
bool ClothSolver::setViscousDampMap(const std::vector<double>& values) {
    return storeVertexMap(values, viscousDampMap, atLeastZero);
}
// applyLengthScale overwrites this map with the effective scales, so it must be stored anew before
// each further distribution. Otherwise a material scale of 2 would count twice and give 4.
bool ClothSolver::setLengthScaleMap(const std::vector<double>& values) {
    return storeVertexMap(values, lengthScaleMap, atLeastZero);
}
// Negative values are kept and reverse the material's gravity at the vertex.
bool ClothSolver::setGravityMap(const std::vector<double>& values) {
    return storeVertexMap(values, gravityMap, unchanged);
}
bool ClothSolver::setSoftConstraintMap(const std::vector<double>& values) {
    return storeVertexMap(values, softConstraintMap, unitInterval);
}
bool ClothSolver::setSolutionMap(const std::vector<double>& values) {
    return isVertexMap(values.size());
}
bool ClothSolver::setProximityCriterionMap(const std::vector<double>& values) {
    return storeDistanceFactors(values, proximityCriterionMap);
}
bool ClothSolver::setThicknessMap(const std::vector<double>& values) {
    return storeDistanceFactors(values, thicknessMap);
}
// Regions are integers that are compared as they stand, so they are copied without shaping or
// averaging.
bool ClothSolver::setCollisionRegionMap(const std::vector<int>& values) {
    if (!isVertexMap(values.size())) {
        return false;
    }
    collisionRegionMap = values;
    return true;
}
bool ClothSolver::setAirDragMap(const std::vector<double>& values) {
    return storeTriangleMap(values, airDragMap, atLeastZero);
}
bool ClothSolver::setStretchMap(const std::vector<double>& values) {
    return storeTriangleMap(values, stretchMap, atLeastZero);
}
bool ClothSolver::setCompressionMap(const std::vector<double>& values) {
    return storeTriangleMap(values, compressionMap, atLeastZero);
}
bool ClothSolver::setStretchDampMap(const std::vector<double>& values) {
    return storeTriangleMap(values, stretchDampMap, atLeastZero);
}
bool ClothSolver::setShearMap(const std::vector<double>& values) {
    return storeTriangleMap(values, shearMap, atLeastZero);
}
bool ClothSolver::setRubberMap(const std::vector<double>& values) {
    return storeTriangleMap(values, rubberMap, atLeastZero);
}
bool ClothSolver::setFieldMap(const std::vector<double>& values) {
    return storeTriangleMap(values, fieldMap, unchanged);
}
// The sign is kept, so a negative mean turns the material's pressure round on that triangle.
bool ClothSolver::setPressureMap(const std::vector<double>& values) {
    return storeTriangleMap(values, pressureMap, unchanged);
}
bool ClothSolver::setBendMap(const std::vector<double>& values) {
    return storeBendMap(values, bendMap, atLeastZero);
}
bool ClothSolver::setBendDampMap(const std::vector<double>& values) {
    return storeBendMap(values, bendDampMap, atLeastZero);
}
// Plasticity is a share of the material's value, so it is held between 0 and 1 and can weaken that
// value but not raise it.
bool ClothSolver::setPlasticityMap(const std::vector<double>& values) {
    return storeBendMap(values, plasticityMap, unitInterval);
}
bool ClothSolver::setWrinkleMap(const std::vector<double>& values) {
    return storeBendMap(values, wrinkleMap, wrinkleOffset);
}
// Self-collision asks for a triangle at the vertex; the solid map below does not, so loose
// vertices can still meet solids.
bool ClothSolver::setSelfCollisionMap(const std::vector<double>& values) {
    return storeCollisionFlags(values, true, selfCollisionVertexFlags, selfCollisionTriangleFlags,
                               selfCollisionEdgeFlags);
}
bool ClothSolver::setSolidCollisionMap(const std::vector<double>& values) {
    return storeCollisionFlags(values, false, solidCollisionVertexFlags, solidCollisionTriangleFlags,
                               solidCollisionEdgeFlags);
}
