#pragma once

#include <utility>

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MVectorArray.h>

#include "data/DataObject.h"

namespace wfhost {

// An int, double or vector array as plug data. Both scene forms are the element count followed by the
// elements (a vector as x, y, z); the binary form writes ints as int32 and doubles as float64.
template <typename Array> class ArrayDataObject : public DataObject {
public:
    ArrayDataObject() = default;
    explicit ArrayDataObject(Array initial) : values(std::move(initial)) {}

    MFn::Type apiType() const override;
    std::string sceneTypeName() const override;
    bool fits(const Attribute& attribute) const override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus readASCII(const MArgList& tokens, unsigned& lastElement) override;
    MStatus writeBinary(std::ostream& out) override;
    MStatus readBinary(std::istream& in, unsigned length) override;

    Array values;
};

using IntArrayDataObject = ArrayDataObject<MIntArray>;
using DoubleArrayDataObject = ArrayDataObject<MDoubleArray>;
using VectorArrayDataObject = ArrayDataObject<MVectorArray>;

} // namespace wfhost
