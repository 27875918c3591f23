// Creates a node type's attribute from its description.
#include "nodes/cloth/AttributeSpec.h"

#include "geometry/wfMeshData.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

namespace {

// Handles the five numeric kinds. create() attaches the function set to the new attribute, so the
// default and limit calls that follow act on that attribute without passing it again.
MObject createNumeric(const AttributeSpec& spec, MStatus* status) {
    MFnNumericAttribute numeric;
    const std::array<double, 3>& d = spec.defaults;
    MObject attribute;
    switch (spec.kind) {
    case AttributeKind::kBool:
        attribute = numeric.create(spec.longName, spec.shortName, MFnNumericData::kBoolean, d[0], status);
        break;
    case AttributeKind::kInt:
        attribute = numeric.create(spec.longName, spec.shortName, MFnNumericData::kInt, d[0], status);
        break;
    case AttributeKind::kDouble:
        attribute = numeric.create(spec.longName, spec.shortName, MFnNumericData::kDouble, d[0], status);
        break;
    case AttributeKind::kDouble2:
        // Two- and three-component values are created at zero and take their default afterwards.
        attribute = numeric.create(spec.longName, spec.shortName, MFnNumericData::k2Double, 0.0, status);
        numeric.setDefault(d[0], d[1]);
        break;
    // Only kDouble3 arrives here, since createOfKind sends no other remaining kind to this
    // function.
    default:
        attribute = numeric.create(spec.longName, spec.shortName, MFnNumericData::k3Double, 0.0, status);
        numeric.setDefault(d[0], d[1], d[2]);
        break;
    }
    // Each limit is tested for presence, not for its value, so a limit of 0 is applied and an
    // absent one leaves that side unbounded. Limits are read nowhere else, so those given for a
    // non-numeric kind have no effect.
    if (spec.limits.min) {
        numeric.setMin(*spec.limits.min);
    }
    if (spec.limits.max) {
        numeric.setMax(*spec.limits.max);
    }
    if (spec.limits.softMax) {
        numeric.setSoftMax(*spec.limits.softMax);
    }
    if (spec.limits.softMin) {
        numeric.setSoftMin(*spec.limits.softMin);
    }
    return attribute;
}

// Typed attributes get a null default object, so the spec's numeric defaults are not used for
// them.
MObject createTyped(const AttributeSpec& spec, MStatus* status) {
    MFnTypedAttribute typed;
    switch (spec.kind) {
    case AttributeKind::kString:
        return typed.create(spec.longName, spec.shortName, MFnData::kString, MObject::kNullObj, status);
    case AttributeKind::kDoubleArray:
        return typed.create(spec.longName, spec.shortName, MFnData::kDoubleArray, MObject::kNullObj, status);
    case AttributeKind::kIntArray:
        return typed.create(spec.longName, spec.shortName, MFnData::kIntArray, MObject::kNullObj, status);
    case AttributeKind::kVectorArray:
        return typed.create(spec.longName, spec.shortName, MFnData::kVectorArray, MObject::kNullObj, status);
    case AttributeKind::kMesh:
        return typed.create(spec.longName, spec.shortName, MFnData::kMesh, MObject::kNullObj, status);
    // This is kMeshData, the plug-in's own data type, which has no MFnData constant and is
    // therefore named by its type id.
    default:
        return typed.create(spec.longName, spec.shortName, wfMeshData::id, MObject::kNullObj, status);
    }
}

// The children must already have been created, because addChild takes finished attributes; the
// order of the array becomes the order of the compound's children.
MObject createCompound(const AttributeSpec& spec, const std::array<const MObject*, 3>& children,
                       MStatus* status) {
    MFnCompoundAttribute compound;
    MObject attribute = compound.create(spec.longName, spec.shortName, status);
    for (const MObject* child : children) {
        // Null entries are unused places, so a compound may have fewer than three children.
        if (child != nullptr) {
            compound.addChild(*child);
        }
    }
    return attribute;
}

// Picks the function set that matches the kind. Only the compound case looks at `children`; for
// other kinds they are ignored.
MObject createOfKind(const AttributeSpec& spec, const std::array<const MObject*, 3>& children,
                     MStatus* status) {
    switch (spec.kind) {
    case AttributeKind::kBool:
    case AttributeKind::kInt:
    case AttributeKind::kDouble:
    case AttributeKind::kDouble2:
    case AttributeKind::kDouble3:
        return createNumeric(spec, status);
    case AttributeKind::kTime: {
        MFnUnitAttribute unit;
        return unit.create(spec.longName, spec.shortName, MFnUnitAttribute::kTime, spec.defaults[0], status);
    }
    case AttributeKind::kMatrix: {
        MFnMatrixAttribute matrix;
        return matrix.create(spec.longName, spec.shortName, MFnMatrixAttribute::kDouble, status);
    }
    case AttributeKind::kMessage: {
        MFnMessageAttribute message;
        return message.create(spec.longName, spec.shortName, status);
    }
    case AttributeKind::kCompound:
        return createCompound(spec, children, status);
    // The string, array, mesh and mesh data kinds end up here. A new kind without its own case
    // would too, and would be created as wfMeshData by createTyped's default.
    default:
        return createTyped(spec, status);
    }
}

} // namespace

// Works in two steps: the kind-specific creation, then the settings shared by all kinds through
// the MFnAttribute base class, which accepts any attribute.
MObject createAttribute(const AttributeSpec& spec, const std::array<const MObject*, 3>& children,
                        MStatus* status) {
    MObject attribute = createOfKind(spec, children, status);
    MFnAttribute settings(attribute);
    const auto has = [&](unsigned flag) { return (spec.flags & flag) != 0; };
    // These five settings are written every time, so the flags decide them whatever the creation
    // chose. The kNot flags are inverted so that a spec with flags 0 stays storable, writable and
    // readable. For example, kNotStorable | kNotWritable is 2 | 4 = 6, which gives a readable
    // attribute that is neither stored nor written, as suits a computed output.
    settings.setKeyable(has(AttributeFlag::kKeyable));
    settings.setStorable(!has(AttributeFlag::kNotStorable));
    settings.setWritable(!has(AttributeFlag::kNotWritable));
    settings.setReadable(!has(AttributeFlag::kNotReadable));
    settings.setHidden(has(AttributeFlag::kHidden));
    if (has(AttributeFlag::kArray)) {
        settings.setArray(true);
    }
    // Turning this off lets connectAttr pick the next free element of an array attribute with its
    // -nextAvailable flag.
    if (has(AttributeFlag::kIndexDoesNotMatter)) {
        settings.setIndexMatters(false);
    }
    return attribute;
}
