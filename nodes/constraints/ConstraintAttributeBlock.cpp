// The constraint nodes' shared attributes, created and added in one place.
#include "nodes/constraints/ConstraintAttributeBlock.h"

#include "nodes/constraints/AttributeSteps.h"
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MFnAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

namespace weftrix {
namespace {

// Builds the attribute block that several constraint node types share. addConstraintBlock first
// creates the attributes with their flags and limits, storing the handles in the caller's struct,
// and only then adds them to the node type, in two lists with the optional input matrix between
// them. The layout decides whether that matrix exists, which default filterMatrix has and which
// texts report the last three additions.
MObject createMatrix(const char* longName, const char* shortName, const MMatrix& value) {
    MFnMatrixAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnMatrixAttribute::kDouble);
    fn.setDefault(value);
    return attribute;
}

MObject createArray(const char* longName, const char* shortName, MFnData::Type type) {
    MFnTypedAttribute fn;
    return fn.create(longName, shortName, type);
}

// What the node computes is neither set by the user nor saved.
void markComputed(const MObject& attribute) {
    MFnAttribute fn(attribute);
    fn.setWritable(false);
    fn.setStorable(false);
}

} // namespace

// MMatrix starts as the identity, so clearing three diagonal entries leaves only the 1 at [3][3].
// Any direction (x, y, z) multiplied by this filter becomes zero, which leaves no way to move.
MMatrix holdEverywhereFilter() {
    MMatrix filter;
    filter[0][0] = filter[1][1] = filter[2][2] = 0.0;
    return filter;
}

MStatus addConstraintBlock(ConstraintAttributes& attributes, const ConstraintBlockLayout& layout) {
    MFnMessageAttribute messageFn;
    attributes.constraint = messageFn.create("constraint", "const");
    attributes.active = createSwitch("active", "act");
    attributes.enableCollision = createSwitch("enableCollision", "encol");
    attributes.vertexIndices = createArray("vertexIndices", "vind", MFnData::kIntArray);
    attributes.initPositions = createArray("initPositions", "ipos", MFnData::kVectorArray);
    // Input only: it can receive a connection but cannot be the source of one.
    MFnAttribute(attributes.initPositions).setReadable(false);
    attributes.outputPositions = createArray("outputPositions", "opos", MFnData::kVectorArray);
    markComputed(attributes.outputPositions);
    // Without a matrix the handle is left as the caller passed it, which is a null object in a
    // fresh struct.
    if (layout.withInputMatrix) {
        attributes.inputMatrix = createMatrix("inputMatrix", "imat", MMatrix());
        MFnAttribute(attributes.inputMatrix).setReadable(false);
    }
    attributes.filterMatrix = createMatrix("filterMatrix", "fmat", layout.filterDefault);
    // Since nothing can be set or connected here, a node that never computes the filter goes on
    // offering the layout's default.
    markComputed(attributes.filterMatrix);
    attributes.soft = createSwitch("soft", "sft", false);
    MFnNumericAttribute stiffnessFn;
    // The function set stays attached to the attribute it created, so the limits and the keyable
    // flag below apply to stiffness. The default is the upper end of the range.
    attributes.stiffness = stiffnessFn.create("stiffness", "K", MFnNumericData::kDouble, 1.0);
    stiffnessFn.setMin(0.0);
    stiffnessFn.setMax(1.0);
    stiffnessFn.setKeyable(true);
    attributes.damping = createNonNegativeSetting("damping", "Kd", 1.0, 1.0);

    MStatus status = addAttributesReporting({{attributes.constraint, "addAttribute8"},
                                             {attributes.active, "addAttribute2"},
                                             {attributes.enableCollision, "addAttribute2"},
                                             {attributes.vertexIndices, "addAttribute2"},
                                             {attributes.initPositions, "addAttribute3"},
                                             {attributes.outputPositions, "addAttribute4"}});
    // The matrix belongs after outputPositions and before filterMatrix, which is why the additions
    // are split into two lists. It is not tried after an earlier refusal.
    if (status && layout.withInputMatrix) {
        status = addAttributeReporting(attributes.inputMatrix, "addAttribute1");
    }
    // Covers a refusal from the first list and one from the matrix.
    if (!status) {
        return status;
    }
    return addAttributesReporting({{attributes.filterMatrix, "addAttribute5"},
                                   {attributes.soft, layout.softFailureText},
                                   {attributes.stiffness, layout.stiffnessFailureText},
                                   {attributes.damping, layout.dampingFailureText}});
}

} // namespace weftrix
