// The attributes and the mesh output that the host's mesh creation nodes share.
#include "nodes/PolyCreatorNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

namespace wfhost {

MObject PolyCreatorNode::lengthAttribute(const char* longName, const char* shortName, double defaultValue) {
    MFnUnitAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnUnitAttribute::kDistance, defaultValue);
    // Applies to the attribute just created, as a function set works on its latest one.
    fn.setMin(0.0);
    return attribute;
}

// The mesh builders divide by these counts and do not check them, so each node passes the smallest
// count its shape can be built from.
MObject PolyCreatorNode::countAttribute(const char* longName, const char* shortName, int defaultValue,
                                        int minimum) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnNumericData::kInt, defaultValue);
    fn.setMin(minimum);
    return attribute;
}

MObject PolyCreatorNode::outputAttribute() {
    MFnTypedAttribute fn;
    MObject attribute = fn.create("output", "out", MFnData::kMesh);
    fn.setWritable(false);
    fn.setStorable(false);
    return attribute;
}

// Works in two passes because attributeAffects needs both of its attributes to have been added
// already. The first failure stops the work and is the status returned.
MStatus PolyCreatorNode::addAttributes(std::initializer_list<const MObject*> inputs, const MObject& output) {
    for (const MObject* input : inputs) {
        const MStatus status = addAttribute(*input);
        if (!status) {
            return status;
        }
    }
    MStatus status = addAttribute(output);
    for (const MObject* input : inputs) {
        if (status) {
            status = attributeAffects(*input, output);
        }
    }
    return status;
}

MStatus PolyCreatorNode::setOutput(MDataBlock& block, const MObject& output, const PrimitiveMesh& mesh) {
    MStatus status;
    // The data object must exist first, since MFnMesh::create builds the mesh into it as its
    // parent.
    MObject data = MFnMeshData().create(&status);
    if (status) {
        MFnMesh().create(static_cast<int>(mesh.points.length()),
                         static_cast<int>(mesh.polygonCounts.length()), mesh.points, mesh.polygonCounts,
                         mesh.polygonConnects, data, &status);
    }
    // On failure the method leaves before touching the block, so the output is neither replaced
    // nor marked clean.
    if (!status) {
        return status;
    }
    block.outputValue(output).set(data);
    block.setClean(output);
    return MS::kSuccess;
}

} // namespace wfhost
