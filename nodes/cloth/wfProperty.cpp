// The material node: its attributes and the evaluation of its connection output.
#include "nodes/cloth/wfProperty.h"

#include "nodes/cloth/MaterialAttributes.h"

#include <maya/MDataBlock.h>
#include <maya/MPlug.h>

#include <array>
#include <new>

// Sets up a node type that holds values and computes none: initialize fills the static handles and
// adds them to the type, and compute only answers for the one output. The value attributes are
// created in a loop that pairs a local list of handles with the table from materialAttributes() by
// position. The handles are shared by all nodes of the type and hold null objects until initialize
// has run.
const MTypeId wfProperty::id(0xF0021);

MObject wfProperty::materialProperty;
MObject wfProperty::density;
MObject wfProperty::stretch;
MObject wfProperty::overrideCompression;
MObject wfProperty::compression;
MObject wfProperty::shear;
MObject wfProperty::bend;
MObject wfProperty::stretchDamp;
MObject wfProperty::bendDamp;
MObject wfProperty::viscousDamp;
MObject wfProperty::airDrag;
MObject wfProperty::rubber;
MObject wfProperty::friction;
MObject wfProperty::bendYield;
MObject wfProperty::bendPlasticity;
MObject wfProperty::pressure;
MObject wfProperty::lengthScale;
MObject wfProperty::gravity;
MObject wfProperty::overrideGravity;

void* wfProperty::creator() {
    // A failed allocation gives the host a null pointer instead of an exception.
    return new (std::nothrow) wfProperty;
}

// Nothing here is examined: a step that fails leaves its attribute missing and the rest goes on.
MStatus wfProperty::initialize() {
    materialProperty = createAttribute({"materialProperty",
                                        "cnf",
                                        AttributeKind::kMessage,
                                        {},
                                        {},
                                        AttributeFlag::kNotWritable | AttributeFlag::kNotStorable});
    addAttribute(materialProperty);
    // handles[i] takes specs[i], so density must match the table's first entry and overrideGravity
    // its eighteenth. A value inserted in one list alone would shift the later handles onto other
    // attributes.
    const std::array<MObject*, 18> handles{&density,     &stretch,        &overrideCompression,
                                           &compression, &shear,          &bend,
                                           &stretchDamp, &bendDamp,       &viscousDamp,
                                           &airDrag,     &rubber,         &friction,
                                           &bendYield,   &bendPlasticity, &pressure,
                                           &lengthScale, &gravity,        &overrideGravity};
    const std::span<const AttributeSpec> specs = materialAttributes();
    for (std::size_t i = 0; i < handles.size(); ++i) {
        *handles[i] = createAttribute(specs[i]);
        addAttribute(*handles[i]);
    }
    return MS::kSuccess;
}

MStatus wfProperty::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != materialProperty) {
        return MS::kUnknownParameter;
    }
    // A message attribute carries no data, so clearing the dirty flag is the whole evaluation.
    block.setClean(plug);
    return MS::kSuccess;
}
