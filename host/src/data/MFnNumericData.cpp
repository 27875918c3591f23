/*
 * Creates numeric data objects and moves one to four numbers in and out of them. The typed
 * accessors all funnel into get and put, which require the requested count to equal the component
 * count of the object's type. The numbers travel as doubles whatever that type is, and numericType
 * only records which one was asked for.
 */
#include <maya/MFnNumericData.h>

#include "data/ValueDataObjects.h"
#include "values/NumberText.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::NumericDataObject;
using wfhost::objectAs;
using wfhost::setStatus;

namespace wfhost {

// Zero marks a type that has no numeric layout here; create uses it to refuse such types.
unsigned componentCount(MFnNumericData::Type type) {
    switch (type) {
    case MFnNumericData::kBoolean:
    case MFnNumericData::kByte:
    case MFnNumericData::kChar:
    case MFnNumericData::kShort:
    case MFnNumericData::kInt:
    case MFnNumericData::kInt64:
    case MFnNumericData::kFloat:
    case MFnNumericData::kDouble:
        return 1;
    case MFnNumericData::k2Short:
    case MFnNumericData::k2Int:
    case MFnNumericData::k2Float:
    case MFnNumericData::k2Double:
        return 2;
    case MFnNumericData::k3Short:
    case MFnNumericData::k3Int:
    case MFnNumericData::k3Float:
    case MFnNumericData::k3Double:
        return 3;
    case MFnNumericData::k4Double:
        return 4;
    default:
        return 0;
    }
}

} // namespace wfhost

MFnNumericData::MFnNumericData(const MObject& data, MStatus* status) {
    setStatus(status, setObject(data));
}

MObject MFnNumericData::create(Type type, MStatus* status) {
    // A refused type leaves the function set attached to whatever object it had before.
    if (wfhost::componentCount(type) == 0) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    auto data = std::make_shared<NumericDataObject>();
    data->numericType = type;
    object_ = MObject(data);
    setStatus(status, MS::kSuccess);
    return object_;
}

MFnNumericData::Type MFnNumericData::numericType(MStatus* status) const {
    const auto* data = objectAs<NumericDataObject>(object_);
    setStatus(status, data != nullptr ? MS::kSuccess : MS::kFailure);
    return data != nullptr ? data->numericType : kInvalid;
}

MStatus MFnNumericData::get(double* values, unsigned count) const {
    const auto* data = objectAs<NumericDataObject>(object_);
    // The count must match exactly, so asking a k3Double object for one or two numbers fails
    // instead of returning its first ones. It also keeps the copy within the caller's buffer.
    if (data == nullptr || wfhost::componentCount(data->numericType) != count) {
        return MS::kFailure;
    }
    std::copy(data->values.begin(), data->values.begin() + count, values);
    return MS::kSuccess;
}

MStatus MFnNumericData::put(const double* values, unsigned count) {
    auto* data = objectAs<NumericDataObject>(object_);
    if (data == nullptr || wfhost::componentCount(data->numericType) != count) {
        return MS::kFailure;
    }
    std::copy(values, values + count, data->values.begin());
    return MS::kSuccess;
}

MStatus MFnNumericData::getData(double& value) const {
    // On failure the caller's value is left untouched, unlike the other getters, which write
    // zeros.
    return get(&value, 1);
}

MStatus MFnNumericData::getData(int& value) const {
    double number = 0.0;
    const MStatus status = get(&number, 1);
    // A plain cast of a double outside the range of int is undefined, hence the helper. After a
    // failed get the number is still 0.
    value = wfhost::saturatingInt(number);
    return status;
}

MStatus MFnNumericData::getData2Double(double& first, double& second) const {
    // Zeroed first because get writes nothing when it fails, yet the outputs are assigned either
    // way.
    double values[2] = {0.0, 0.0};
    const MStatus status = get(values, 2);
    first = values[0];
    second = values[1];
    return status;
}

MStatus MFnNumericData::getData3Double(double& first, double& second, double& third) const {
    double values[3] = {0.0, 0.0, 0.0};
    const MStatus status = get(values, 3);
    first = values[0];
    second = values[1];
    third = values[2];
    return status;
}

MStatus MFnNumericData::setData(double value) {
    return put(&value, 1);
}

MStatus MFnNumericData::setData(int value) {
    // Each int converts to a double without loss, so this shares put with the double overload.
    const double number = value;
    return put(&number, 1);
}

MStatus MFnNumericData::setData2Double(double first, double second) {
    const double values[2] = {first, second};
    return put(values, 2);
}

MStatus MFnNumericData::setData3Double(double first, double second, double third) {
    const double values[3] = {first, second, third};
    return put(values, 3);
}
