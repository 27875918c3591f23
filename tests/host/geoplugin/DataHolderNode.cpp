/*
 * Builds the static attributes of a node that does no computing: there is no compute here, so
 * values are just held. The host calls initialize() when the node type is registered, and the
 * attribute objects mean nothing before that.
 */
#include "DataHolderNode.h"

#include "TestGeometryData.h"

#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnTypedAttribute.h>

const MTypeId DataHolderNode::id(0x7F210);
MObject DataHolderNode::payload;
MObject DataHolderNode::mesh;
MObject DataHolderNode::curve;
MObject DataHolderNode::indices;
MObject DataHolderNode::weights;
MObject DataHolderNode::offsets;
MObject DataHolderNode::label;
MObject DataHolderNode::placement;

MStatus DataHolderNode::initialize() {
    MFnTypedAttribute fn;
    // Typed by plug-in id rather than a built-in kind, so the data type with this id has to be
    // registered before this node type.
    payload = fn.create("payload", "pl", TestGeometryData::id);
    mesh = fn.create("mesh", "me", MFnData::kMesh);
    curve = fn.create("curve", "cv", MFnData::kNurbsCurve);
    indices = fn.create("indices", "ix", MFnData::kIntArray);
    weights = fn.create("weights", "wt", MFnData::kDoubleArray);
    offsets = fn.create("offsets", "of", MFnData::kVectorArray);
    label = fn.create("label", "lb", MFnData::kString);
    MFnMatrixAttribute matrixFn;
    placement = matrixFn.create("placement", "pc");
    for (const MObject* attribute :
         {&payload, &mesh, &curve, &indices, &weights, &offsets, &label, &placement}) {
        // The first attribute that cannot be added ends the setup, and its status is what
        // registration sees.
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    return MS::kSuccess;
}
