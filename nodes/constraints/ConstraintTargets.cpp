// The world-space targets of the point, line and plane constraints.
#include "nodes/constraints/ConstraintTargets.h"

#include <maya/MDataHandle.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MPoint.h>
#include <maya/MVectorArray.h>

namespace weftrix {

// Turns a constraint's initial positions into targets by taking each through the input matrix and
// writing the results to outputPositions. An input that cannot be read, or a count mismatch under
// OnePerVertex, returns kFailure before the output is written or marked clean.
MStatus computeTargetPositions(MDataBlock& block, const ConstraintAttributes& attributes,
                               TargetPairing pairing) {
    MStatus status;
    const MMatrix matrix = block.inputValue(attributes.inputMatrix, &status).asMatrix();
    if (!status) {
        return MS::kFailure;
    }
    unsigned vertexCount = 0;
    if (pairing == TargetPairing::OnePerVertex) {
        const MObject indices = block.inputValue(attributes.vertexIndices, &status).data();
        const MFnIntArrayData indicesFn(indices, &status);
        // This status is the function set's, which also fails when the data is not an int array.
        if (!status) {
            return MS::kFailure;
        }
        vertexCount = indicesFn.length();
    }
    const MObject initial = block.inputValue(attributes.initPositions, &status).data();
    const MFnVectorArrayData initialFn(initial, &status);
    if (!status) {
        return MS::kFailure;
    }
    const MVectorArray positions = initialFn.array();
    // Under another pairing vertexCount is still 0 and must not be compared. Two empty arrays
    // match and give an empty output.
    if (pairing == TargetPairing::OnePerVertex && positions.length() != vertexCount) {
        return MS::kFailure;
    }
    MVectorArray targets(positions.length());
    for (unsigned k = 0; k < positions.length(); ++k) {
        // MPoint makes the matrix's translation count, which a product with MVector would ignore:
        // (1, 0, 0) under a move by (0, 5, 0) becomes (1, 5, 0).
        targets[k] = MVector(MPoint(positions[k]) * matrix);
    }
    MDataHandle output = block.outputValue(attributes.outputPositions);
    output.set(MFnVectorArrayData().create(targets));
    return block.setClean(attributes.outputPositions);
}

} // namespace weftrix
