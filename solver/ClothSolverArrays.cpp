/*
 * Sizes the solver's per-vertex, per-triangle, per-edge and per-bend storage from the mesh counts,
 * gives it neutral start values, and frees it again. The counts must be set before allocateArrays
 * runs, since every length is derived from them. Allocation overwrites what an earlier mesh left,
 * except for the velocity field and external force, which are only fitted to the new length. The
 * block entries are not allocated here: they grow on demand elsewhere, but are freed with the
 * rest.
 */
#include <cstdlib>
#include <new>

#include "solver/ClothSolver.h"

namespace {

// T is deduced from both the vector and the value, so the two must agree exactly; that is why byte
// arrays are filled with std::uint8_t{0} rather than a plain 0. Existing elements are overwritten
// too, not just new ones.
template <typename T> void fill(std::vector<T>& values, std::size_t count, T value) {
    values.assign(count, value);
}

// Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
template <typename T> void release(std::vector<T>& values) {
    std::vector<T>().swap(values);
}

} // namespace

void ClothSolver::allocateArrays() {
    const auto n = static_cast<std::size_t>(vertexCount);
    const auto t = static_cast<std::size_t>(triangleCount);
    const auto e = static_cast<std::size_t>(edgeCount);
    const auto b = static_cast<std::size_t>(bendCount);

    // Positions and velocities each have three buffers, addressed through indices such as
    // currentBuffer and nextBuffer, so all three need the full length whichever role they hold.
    for (int role = 0; role < 3; ++role) {
        fill(positionBuffers[role], 3 * n, 0.0);
        fill(velocityBuffers[role], 3 * n, 0.0);
    }
    for (auto* vector3N : {&force, &constrainedPositions, &contactCorrection}) {
        fill(*vector3N, 3 * n, 0.0);
    }

    // Assigning empty lists also drops the adjacency of a previous mesh, whose indices could lie
    // outside this one.
    vertexTriangles.assign(n, {});
    vertexEdges.assign(n, {});
    neighbourLists.assign(n, {});

    for (auto* blocks : {&diagonalBlocks, &preconditionerBlocks, &filterMatrices}) {
        fill(*blocks, n, Matrix3{});
    }

    fill(restInverse, 4 * t, 0.0);
    fill(restArea, t, 0.0);
    fill(trianglePatterns, t, 0);
    // Three values per triangle, stored together: corner 2 of triangle 5 is at 3 * 5 + 2 = 17.
    for (auto* perTriangle3 : {&triangles, &triangleEdges, &triangleBlockIndices}) {
        fill(*perTriangle3, 3 * t, 0);
    }
    fill(faceNormals, 3 * t, 0.0);
    fill(edges, 2 * e, 0);
    // Two triangle slots per edge. They start at -1 because 0 is a valid triangle index and could
    // not mark an empty slot.
    fill(edgeTriangles, 2 * e, -1);
    // Six ints per bend element; restShapeFits reads the first four as vertices.
    fill(bendElements, 6 * b, 0);
    fill(bendRestAngles, b, 0.0);
    fill(plasticRestAnglesAtStepStart, b, 0.0);
    fill(solutionAtStepStart, 3 * n, 0.0);
    fill(bendBlockIndices, 6 * b, 0);
    fill(vertexCloth, n, 0);
    for (auto* perVertex : {&strain, &contactFriction, &softStiffness, &softDamping}) {
        fill(*perVertex, n, 0.0);
    }
    fill(constraintFlag, n, std::int8_t{0});
    fill(contactState, n, std::uint8_t{0});
    fill(collisionRegionMap, n, 0);
    fill(inSystem, n, std::uint8_t{0});
    fill(vertexToFree, n, 0);
    fill(freeToVertex, n, 0);
    fill(rowFilters, n, SegmentFilter::Keep);

    // Fields may have been set before the mesh existed, so they are resized, not refilled.
    fitFieldToVertices();

    // Collision starts enabled for every vertex, triangle and edge. This undoes earlier
    // exclusions, so applyCollisionExclusion has to run after it to take effect.
    for (auto* flags : {&selfCollisionVertexFlags, &solidCollisionVertexFlags}) {
        fill(*flags, n, std::uint8_t{1});
    }
    for (auto* flags : {&selfCollisionTriangleFlags, &solidCollisionTriangleFlags}) {
        fill(*flags, t, std::uint8_t{1});
    }
    for (auto* flags : {&selfCollisionEdgeFlags, &solidCollisionEdgeFlags}) {
        fill(*flags, e, std::uint8_t{1});
    }

    allocateScratchLists();

    for (auto* work : {&preconditionedResidual, &searchDirection, &directionProduct, &reducedResidual,
                       &fullRhs, &fullSolution, &reducedRhs, &reducedSolution}) {
        // The reduced vectors also get room for every vertex, though the solve uses only the rows
        // of free vertices, so a change in the number of free vertices needs no new storage.
        work->resize(3 * n);
    }

    referenceAcceleration[0] = referenceAcceleration[1] = referenceAcceleration[2] = 0.0;

    for (auto* perTriangle : {&airDragMap, &stretchMap, &compressionMap, &stretchDampMap, &shearMap,
                              &rubberMap, &fieldMap, &pressureMap}) {
        fill(*perTriangle, t, 1.0);
    }
    for (auto* perVertex : {&densityMap, &frictionMap, &softConstraintMap, &proximityCriterionMap,
                            &viscousDampMap, &lengthScaleMap, &thicknessMap, &gravityMap}) {
        fill(*perVertex, n, 1.0);
    }
    for (auto* perBend : {&bendMap, &bendDampMap, &plasticityMap}) {
        fill(*perBend, b, 1.0);
    }
    // The wrinkle map holds rest-angle offsets in radians; the neutral map value offsets nothing.
    fill(wrinkleMap, b, 0.0);

    materials.allocate(vertexCount, triangleCount, bendCount);
}

void ClothSolver::allocateScratchLists() {
    // One partner list per vertex; reset also destroys the lists of an earlier allocation.
    shortSpringPartners.reset(new Array<unsigned>[static_cast<std::size_t>(vertexCount)]);
}

// The mesh counts are left as they are, so code that loops up to them must not run until
// allocateArrays has been called again. The velocity field and external force are kept as well.
void ClothSolver::releaseArrays() {
    for (int role = 0; role < 3; ++role) {
        release(positionBuffers[role]);
        release(velocityBuffers[role]);
    }
    for (auto* doubles : {&force,
                          &constrainedPositions,
                          &contactCorrection,
                          &restInverse,
                          &restArea,
                          &faceNormals,
                          &bendRestAngles,
                          &plasticRestAnglesAtStepStart,
                          &solutionAtStepStart,
                          &strain,
                          &contactFriction,
                          &softStiffness,
                          &softDamping,
                          &airDragMap,
                          &densityMap,
                          &stretchMap,
                          &compressionMap,
                          &stretchDampMap,
                          &shearMap,
                          &bendMap,
                          &bendDampMap,
                          &plasticityMap,
                          &frictionMap,
                          &rubberMap,
                          &wrinkleMap,
                          &fieldMap,
                          &softConstraintMap,
                          &proximityCriterionMap,
                          &viscousDampMap,
                          &lengthScaleMap,
                          &thicknessMap,
                          &pressureMap,
                          &gravityMap}) {
        release(*doubles);
    }
    for (auto* ints :
         {&triangles, &edges, &bendElements, &triangleEdges, &edgeTriangles, &trianglePatterns, &vertexCloth,
          &bendBlockIndices, &triangleBlockIndices, &collisionRegionMap, &vertexToFree, &freeToVertex}) {
        release(*ints);
    }
    // A braced list of pointers needs a single element type, so the arrays are grouped by type;
    // constraintFlag holds signed bytes and is released on its own.
    for (auto* bytes : {&selfCollisionVertexFlags, &selfCollisionTriangleFlags, &selfCollisionEdgeFlags,
                        &solidCollisionVertexFlags, &solidCollisionTriangleFlags, &solidCollisionEdgeFlags,
                        &contactState, &inSystem}) {
        release(*bytes);
    }
    release(constraintFlag);
    release(rowFilters);
    for (auto* blocks : {&diagonalBlocks, &preconditionerBlocks, &filterMatrices}) {
        release(*blocks);
    }
    release(vertexTriangles);
    release(vertexEdges);
    release(neighbourLists);

    shortSpringPartners.reset();

    for (auto* work : {&preconditionedResidual, &searchDirection, &directionProduct, &reducedResidual,
                       &fullRhs, &fullSolution, &reducedRhs, &reducedSolution}) {
        work->release();
    }

    // The entries come from realloc, so they go back through free, which accepts null.
    std::free(blockEntries);
    blockEntries = nullptr;
    // Zero capacity must go with the null pointer: the next reserveBlockEntries then allocates
    // afresh and initializes from the first entry.
    blockEntryCount = blockEntryCapacity = staticBlockEntryCount = 0;
    bsrValues.release();
    bsrColumns.release();
    bsrRowIndex.release();
    systemProduct.release();
    staticPattern.forget();
    compressedLayoutIsStatic = false;
}

// Resizing keeps the values that fit, pads with zeros and cuts the excess: with 2 vertices, a
// field of 4 values gains two zeros and one of 9 loses its last three. The start, end and current
// copies get equal lengths, so they can be blended value by value.
void ClothSolver::fitFieldToVertices() {
    const auto dofs = static_cast<std::size_t>(3 * vertexCount);
    for (auto* field : {&velocityField, &externalForce}) {
        for (auto* copy : {&field->current, &field->start, &field->end}) {
            copy->resize(dofs, 0.0);
        }
    }
}
