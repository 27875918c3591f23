// Attribute kinds shared by the plug-in's node types.
#include "nodes/constraints/NodeAttributes.h"

#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

namespace weftrix {

// Each function creates one attribute with its default value, sets flags on it through the same
// function set and hands back the object. None of them adds the attribute to a node type, so the
// caller does that once the flags are set.
MObject createNonNegativeSetting(const char* longName, const char* shortName, double value,
                                 double softMaximum) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnNumericData::kDouble, value);
    fn.setMin(0.0);
    if (softMaximum > 0.0) {
        fn.setSoftMax(softMaximum);
    }
    fn.setKeyable(true);
    return attribute;
}

MObject createSwitch(const char* longName, const char* shortName, bool value) {
    MFnNumericAttribute fn;
    // The numeric create call takes its default as a double, even for a boolean.
    MObject attribute = fn.create(longName, shortName, MFnNumericData::kBoolean, value ? 1.0 : 0.0);
    fn.setKeyable(true);
    return attribute;
}

MObject createNumericOutput(const char* longName, const char* shortName, MFnNumericData::Type type) {
    MFnNumericAttribute fn;
    MObject attribute = fn.create(longName, shortName, type, 0.0);
    // Not writable means no connection can feed it.
    fn.setWritable(false);
    return attribute;
}

MObject createMessageSource(const char* longName, const char* shortName) {
    MFnMessageAttribute fn;
    MObject attribute = fn.create(longName, shortName);
    fn.setWritable(false);
    return attribute;
}

} // namespace weftrix
