#pragma once

#include <maya/MFnNumericData.h>
#include <maya/MMatrix.h>

#include "values/HostObject.h"

#include <array>

namespace wfhost {

// A matrix as a data object: what reading a matrix plug as an object gives, and what setting one takes.
class MatrixDataObject : public HostObject {
public:
    MFn::Type apiType() const override { return MFn::kMatrixData; }
    bool hasFn(MFn::Type type) const override { return type == MFn::kData || HostObject::hasFn(type); }

    MMatrix matrix;
};

// One to four numbers as a data object: what reading a numeric compound (double3 and the like) as an
// object gives, and what setting one takes.
class NumericDataObject : public HostObject {
public:
    MFn::Type apiType() const override { return MFn::kNumericData; }
    bool hasFn(MFn::Type type) const override { return type == MFn::kData || HostObject::hasFn(type); }

    MFnNumericData::Type numericType = MFnNumericData::kInvalid;
    std::array<double, 4> values{};
};

// How many numbers a numeric data type holds (0 for kInvalid and the like).
unsigned componentCount(MFnNumericData::Type type);

} // namespace wfhost
