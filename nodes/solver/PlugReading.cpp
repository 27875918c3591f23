// Reads values of other nodes' plugs by attribute name.
#include "nodes/solver/PlugReading.h"

#include "nodes/solver/ClothWalk.h"

#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnNumericData.h>

namespace {

// The value is handed out only if the host reports a successful read, so a caller can tell a real
// zero or false from a failed read.
template <typename Value>
std::optional<Value> readValue(const MObject& node, const char* name, const MDGContext& context) {
    const MPlug plug = namedPlug(node, name);
    Value value{};
    if (plug.isNull() || !plug.getValue(value, context)) {
        return std::nullopt;
    }
    return value;
}

// The data object behind the plug, when it holds data of the function set's kind.
template <typename DataFn, typename Array>
std::optional<Array> readArray(const MObject& node, const char* name, const MDGContext& context) {
    // Array attributes are read in two steps: first the data object, then the array inside it
    // through the matching function set.
    const std::optional<MObject> data = readValue<MObject>(node, name, context);
    if (!data) {
        return std::nullopt;
    }
    MStatus status;
    const DataFn fn(*data, &status);
    // One status covers both steps. If the data is of another kind, the array call is skipped and
    // the failure stays in the status; an array that is merely empty succeeds and is returned as
    // such.
    Array values = status ? fn.array(&status) : Array();
    if (!status) {
        return std::nullopt;
    }
    return values;
}

} // namespace

std::optional<bool> readBool(const MObject& node, const char* name, const MDGContext& context) {
    return readValue<bool>(node, name, context);
}

std::optional<int> readInt(const MObject& node, const char* name, const MDGContext& context) {
    return readValue<int>(node, name, context);
}

std::optional<double> readDouble(const MObject& node, const char* name, const MDGContext& context) {
    return readValue<double>(node, name, context);
}

std::optional<MPoint> readPoint(const MObject& node, const char* name, const MDGContext& context) {
    const std::optional<MObject> data = readValue<MObject>(node, name, context);
    MPoint point;
    // The compound arrives as one data object, and its three components are taken together; data
    // of another numeric type gives nothing instead of a partly filled point.
    if (!data || !MFnNumericData(*data).getData3Double(point.x, point.y, point.z)) {
        return std::nullopt;
    }
    return point;
}

std::optional<MIntArray> readIntArray(const MObject& node, const char* name, const MDGContext& context) {
    return readArray<MFnIntArrayData, MIntArray>(node, name, context);
}

std::optional<MDoubleArray> readDoubleArray(const MObject& node, const char* name,
                                            const MDGContext& context) {
    return readArray<MFnDoubleArrayData, MDoubleArray>(node, name, context);
}
