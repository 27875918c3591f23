#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFnData.h>
#include <maya/MIntArray.h>
#include <maya/MVectorArray.h>

#include <type_traits>
#include <utility>

namespace wfhost {
// The array held by an array data object of the kind, or null; and a new object holding `values`.
template <typename Array> Array* arrayOfData(const MObject& data);
template <typename Array> MObject newArrayData(Array values);
} // namespace wfhost

// The shared shape of the array data function sets (MFnIntArrayData, MFnDoubleArrayData and
// MFnVectorArrayData): a data object holding one array.
template <typename Array, MFn::Type kind> class MFnArrayData : public MFnData {
public:
    MFnArrayData() = default;
    explicit MFnArrayData(const MObject& data, MStatus* status = nullptr) {
        const MStatus attached = setObject(data);
        if (status != nullptr) {
            *status = attached;
        }
    }

    MFn::Type type() const override { return kind; }

    // A new data object holding a copy of `values`; the function set attaches to it.
    MObject create(const Array& values, MStatus* status = nullptr) { return create(Array(values), status); }
    // As above, taking the array over instead of copying it.
    MObject create(Array&& values, MStatus* status = nullptr) {
        object_ = wfhost::newArrayData(std::move(values));
        report(status, true);
        return object_;
    }
    MObject create(MStatus* status = nullptr) { return create(Array(), status); }

    // A copy of the array.
    Array array(MStatus* status = nullptr) const {
        const Array* values = wfhost::arrayOfData<Array>(object_);
        report(status, values != nullptr);
        return values != nullptr ? *values : Array();
    }
    unsigned length(MStatus* status = nullptr) const { return array(status).length(); }
    // The element at `index`; a default value when there is none.
    auto operator[](unsigned index) const {
        const Array* values = wfhost::arrayOfData<Array>(object_);
        using Element = std::decay_t<decltype((*values)[0])>;
        return values != nullptr && index < values->length() ? (*values)[index] : Element();
    }
    MStatus set(const Array& values) {
        Array* held = wfhost::arrayOfData<Array>(object_);
        if (held == nullptr) {
            return MS::kFailure;
        }
        *held = values;
        return MS::kSuccess;
    }
    MStatus copyTo(Array& values) const {
        MStatus status;
        values = array(&status);
        return status;
    }

private:
    static void report(MStatus* status, bool ok) {
        if (status != nullptr) {
            *status = ok ? MS::kSuccess : MS::kFailure;
        }
    }
};

class MFnIntArrayData : public MFnArrayData<MIntArray, MFn::kIntArrayData> {
public:
    using MFnArrayData::MFnArrayData;
};

class MFnDoubleArrayData : public MFnArrayData<MDoubleArray, MFn::kDoubleArrayData> {
public:
    using MFnArrayData::MFnArrayData;
};

class MFnVectorArrayData : public MFnArrayData<MVectorArray, MFn::kVectorArrayData> {
public:
    using MFnArrayData::MFnArrayData;
};
