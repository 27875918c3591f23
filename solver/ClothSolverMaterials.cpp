/*
 * Spreads the material records, one per pattern id, over the vertices, triangles and bend elements
 * of the mesh, weighted by the stored maps. setMaterials checks the list, keeps a copy and runs
 * three steps in a fixed order. The two distribution steps write fresh values, and
 * applyLengthScale then rescales them in place, so it must come last and run once per
 * distribution. The mesh, its rest areas and its vertex lists have to exist before that.
 */
#include <algorithm>
#include <cmath>
#include <iostream>

#include "solver/ClothSolver.h"

namespace {

// A length scale that is zero, negative or not finite would zero the masses or divide by zero: it counts
// as no scaling.
double usableScale(double scale) {
    return std::isfinite(scale) && scale > 0.0 ? scale : 1.0;
}

} // namespace

bool ClothSolver::setMaterials(const std::vector<MaterialInput>& list) {
    const auto highest = std::max_element(trianglePatterns.begin(), trianglePatterns.end());
    // Pattern ids index the list from 0, so ids up to 3 need four records. A mesh without
    // triangles has no highest id and accepts any list, even an empty one.
    if (highest != trianglePatterns.end() && static_cast<std::size_t>(*highest) >= list.size()) {
        std::cerr << "Weftrix : " << list.size() << " material records for pattern ids up to " << *highest
                  << "; the materials are left as they were\n";
        return false;
    }
    // Nothing has been written up to here, which is why a refused list leaves the old materials
    // whole. The steps below read this copy, not the argument.
    materialInputs = list;
    distributeTriangleMaterials();
    distributeBendMaterials();
    applyLengthScale();
    return true;
}

void ClothSolver::distributeTriangleMaterials() {
    // The vertex values are summed over triangles, so they must start from zero; a vertex without
    // triangles stays at zero. The triangle values are assigned and need no reset.
    std::fill(materials.mass.begin(), materials.mass.end(), 0.0);
    std::fill(materials.viscousDamp.begin(), materials.viscousDamp.end(), 0.0);
    std::fill(materials.friction.begin(), materials.friction.end(), 0.0);
    std::fill(materials.gravity.begin(), materials.gravity.end(), 0.0);

    for (int t = 0; t < triangleCount; ++t) {
        const MaterialInput& m = materialInputs[static_cast<std::size_t>(trianglePatterns[t])];
        // Each corner takes a third of the triangle's mass and the mean of its triangles' other values.
        for (int corner = 0; corner < 3; ++corner) {
            const int v = triangles[3 * t + corner];
            // This is at least 1, because the triangle being visited is itself in the list of its
            // corner.
            const auto sharing = static_cast<double>(vertexTriangles[v].size());
            // Mass adds up while the other values average out. With density 0.3, area 2 and a map
            // value of 1, a triangle gives each corner 0.2, so a vertex shared by two such
            // triangles gets 0.4.
            materials.mass[v] += densityMap[v] * restArea[t] * m.density / 3.0;
            materials.viscousDamp[v] += m.viscousDamp * viscousDampMap[v] / sharing;
            materials.friction[v] += m.friction * frictionMap[v] / sharing;
            for (int axis = 0; axis < 3; ++axis) {
                materials.gravity[3 * v + axis] += m.gravity[axis] * gravityMap[v] / sharing;
            }
        }
        materials.stretch[t] = m.stretch * stretchMap[t];
        materials.overrideCompression[t] = m.overrideCompression ? 1 : 0;
        materials.compression[t] = m.compression * compressionMap[t];
        materials.shear[t] = m.shear * shearMap[t];
        materials.stretchDamp[t] = m.stretchDamp * stretchDampMap[t];
        materials.airDrag[t] = m.airDrag * airDragMap[t];
        materials.rubber[t] = m.rubber * rubberMap[t];
        materials.pressure[t] = m.pressure * pressureMap[t];
    }
}

// Slots 4 and 5 of a bend element hold its two triangles, so a hinge between two patterns takes
// the mean of both records: bend values 2 and 4 with a map value of 0.5 give 1.5.
void ClothSolver::distributeBendMaterials() {
    for (int b = 0; b < bendCount; ++b) {
        const auto material = [&](int slot) -> const MaterialInput& {
            return materialInputs[static_cast<std::size_t>(trianglePatterns[bendElements[6 * b + slot]])];
        };
        const MaterialInput& m1 = material(4);
        const MaterialInput& m2 = material(5);
        materials.bend[b] = (m1.bend + m2.bend) * 0.5 * bendMap[b];
        materials.bendDamp[b] = (m1.bendDamp + m2.bendDamp) * 0.5 * bendDampMap[b];
        // The yield value has no map and is the plain mean of the two records.
        materials.bendYield[b] = (m1.bendYield + m2.bendYield) * 0.5;
        materials.bendPlasticity[b] = (m1.bendPlasticity + m2.bendPlasticity) * 0.5 * plasticityMap[b];
    }
}

// Replaces the length-scale map by the effective scale of every vertex, so every call needs a fresh map,
// and rescales the values that depend on the length unit.
void ClothSolver::applyLengthScale() {
    for (int v = 0; v < vertexCount; ++v) {
        const std::vector<int>& around = vertexTriangles[v];
        double scale = lengthScaleMap[v];
        if (!around.empty()) {
            double sum = 0.0;
            for (const int t : around) {
                sum += materialInputs[static_cast<std::size_t>(trianglePatterns[t])].lengthScale;
            }
            // Triangles with scales 1 and 3, a global scale of 0.5 and a map value of 2 give 2 *
            // 0.5 * 2 = 2. A vertex without triangles keeps its map value alone.
            scale = sum / static_cast<double>(around.size()) * parameters.lengthScale * lengthScaleMap[v];
        }
        // The check comes before the scale is stored, so the means below are built from positive
        // scales and the divisions never meet a zero.
        scale = usableScale(scale);
        lengthScaleMap[v] = scale;
        materials.mass[v] *= scale * scale;
        materials.friction[v] *= scale;
        for (int axis = 0; axis < 3; ++axis) {
            materials.gravity[3 * v + axis] /= scale;
        }
    }
    for (int t = 0; t < triangleCount; ++t) {
        const int* corner = &triangles[3 * static_cast<std::size_t>(t)];
        // Needs the effective scales of all vertices, hence a loop of its own: corners at 1, 1 and
        // 4 give 2, which multiplies air drag by 4 and pressure by 2.
        const double scale =
            (lengthScaleMap[corner[0]] + lengthScaleMap[corner[1]] + lengthScaleMap[corner[2]]) / 3.0;
        materials.airDrag[t] *= scale * scale;
        materials.pressure[t] *= scale;
    }
    for (int b = 0; b < bendCount; ++b) {
        const double scale =
            (lengthScaleMap[bendElements[6 * b + 1]] + lengthScaleMap[bendElements[6 * b + 2]]) * 0.5;
        // The scale is the mean over the two hinge vertices; a scale of 2 leaves a quarter of the
        // bend value.
        materials.bend[b] *= 1.0 / (scale * scale);
    }
}
