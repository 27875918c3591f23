// Offers the host's fields the cloth vertices the solver holds: positions, velocities, masses and the time
// step, per cloth, in the scene's frame.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"

#include <maya/MDataBlock.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MVectorArray.h>

MStatus wfSolver::computeFieldData(MDataBlock& block) {
    if (!hasSolver()) {
        return MS::kFailure;
    }
    const MPlug elements(thisMObject(), fieldData);
    const double* positions = solverApi->getPositions();
    const double* velocities = solverApi->getVelocities();
    const double* masses = solverApi->getMasses();
    // The solver works in the reference frame, so the inverse brings its values back to the scene.
    const MMatrix toScene = referenceMatrix.inverse();
    forEachActiveCloth(*this, block.context(), [&](const ActiveCloth& cloth) {
        const MPlug element = elements.elementByLogicalIndex(cloth.logicalIndex);
        // A cloth without an entry has no range in the solver's arrays, and an element nobody
        // reads is not worth filling.
        if (cloth.entry == nullptr || !element.isConnected()) {
            return;
        }
        MVectorArray clothPositions;
        MVectorArray clothVelocities;
        MDoubleArray clothMasses;
        for (int v = cloth.entry->vertexOffset; v < cloth.entry->vertexOffset + cloth.entry->vertexCount;
             ++v) {
            // Positions and velocities are flat over all merged vertices, three numbers each,
            // while masses hold one: vertex 12 reads places 36 to 38 and mass 12.
            MPoint position(positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]);
            MVector velocity(velocities[3 * v], velocities[3 * v + 1], velocities[3 * v + 2]);
            // A velocity is a direction: the frame turns it and never moves it.
            if (referenceConnected) {
                // MPoint takes the matrix's translation and MVector leaves it out, so the two
                // types must stay different here even though the position is stored as an MVector
                // below.
                position *= toScene;
                velocity *= toScene;
            }
            clothPositions.append(MVector(position.x, position.y, position.z));
            clothVelocities.append(velocity);
            // The solver may return no mass array; the masses are then 0, so that the output still
            // has one value per vertex.
            clothMasses.append(masses != nullptr ? masses[v] : 0.0);
        }
        MDataHandle handle = block.outputValue(element);
        handle.child(fieldDataPosition).set(MFnVectorArrayData().create(clothPositions));
        handle.child(fieldDataVelocity).set(MFnVectorArrayData().create(clothVelocities));
        handle.child(fieldDataMass).set(MFnDoubleArrayData().create(clothMasses));
        handle.child(fieldDeltaTime).set(solverApi->getTimeStep());
    });
    // This also marks the elements skipped above as clean, so the array as a whole counts as
    // computed.
    block.outputArrayValue(fieldData).setAllClean();
    return block.setClean(fieldData);
}
