#pragma once

#include <maya/MFnData.h>

// The numeric value types of attributes, and the function set of numeric data objects: one to four numbers
// of a type, which is what a numeric compound plug (double3 and the like) reads as an object.
class MFnNumericData : public MFnData {
public:
    enum Type {
        kInvalid,
        kBoolean,
        kByte,
        kChar,
        kShort,
        k2Short,
        k3Short,
        kLong,
        kInt = kLong,
        k2Long,
        k2Int = k2Long,
        k3Long,
        k3Int = k3Long,
        kInt64,
        kAddr,
        kFloat,
        k2Float,
        k3Float,
        kDouble,
        k2Double,
        k3Double,
        k4Double,
        kLast
    };

    MFnNumericData() = default;
    explicit MFnNumericData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kNumericData; }

    // A new object of a type with its numbers at 0; refused for a type that holds no number.
    MObject create(Type type, MStatus* status = nullptr);
    Type numericType(MStatus* status = nullptr) const;
    // Each getter and setter fails when the object's type holds another count of numbers.
    MStatus getData(double& value) const;
    MStatus getData(int& value) const;
    MStatus getData2Double(double& first, double& second) const;
    MStatus getData3Double(double& first, double& second, double& third) const;
    MStatus getData(double& first, double& second, double& third) const {
        return getData3Double(first, second, third);
    }
    MStatus setData(double value);
    MStatus setData(int value);
    MStatus setData2Double(double first, double second);
    MStatus setData3Double(double first, double second, double third);
    MStatus setData(double first, double second, double third) {
        return setData3Double(first, second, third);
    }

private:
    MStatus get(double* values, unsigned count) const;
    MStatus put(const double* values, unsigned count);
};
