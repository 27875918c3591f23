/*
 * Implements int, double and vector arrays as plug data with a text and a binary form. ArrayForm
 * holds what differs between the element types, so the ArrayDataObject methods are written once:
 * writers put out the count and then each element, and readers get a checked count and pass it to
 * readElements. The class and the two helper functions are instantiated at the end for the three
 * array types.
 */
#include "data/ArrayDataObjects.h"

#include <maya/MFnArrayData.h>

#include "data/BinaryStreams.h"
#include "data/TextForms.h"

namespace wfhost {

namespace {

// How each element type is named and written in the two forms.
template <typename Array> struct ArrayForm;

template <> struct ArrayForm<MIntArray> {
    static constexpr MFn::Type kind = MFn::kIntArrayData;
    static constexpr MFnData::Type dataType = MFnData::kIntArray;
    static constexpr const char* name = "Int32Array";
    // The size of one element in text tokens, handed to the reader along with the count; it must
    // match what write and read below use.
    static constexpr unsigned tokens = 1;
    // The size of one element in the binary form, by which the reader checks a count against the
    // bytes left.
    static constexpr std::size_t bytes = 4;
    static void write(TokenWriter& out, int value) { out.integer(value); }
    static int read(TokenReader& in) { return in.integer(); }
    static void write(BinaryWriter& out, int value) { out.int32(value); }
    static int read(BinaryReader& in) { return in.int32(); }
};

template <> struct ArrayForm<MDoubleArray> {
    static constexpr MFn::Type kind = MFn::kDoubleArrayData;
    static constexpr MFnData::Type dataType = MFnData::kDoubleArray;
    static constexpr const char* name = "doubleArray";
    static constexpr unsigned tokens = 1;
    static constexpr std::size_t bytes = 8;
    static void write(TokenWriter& out, double value) { out.number(value); }
    static double read(TokenReader& in) { return in.number(); }
    static void write(BinaryWriter& out, double value) { out.float64(value); }
    static double read(BinaryReader& in) { return in.float64(); }
};

template <> struct ArrayForm<MVectorArray> {
    static constexpr MFn::Type kind = MFn::kVectorArrayData;
    static constexpr MFnData::Type dataType = MFnData::kVectorArray;
    static constexpr const char* name = "vectorArray";
    static constexpr unsigned tokens = 3;
    static constexpr std::size_t bytes = 24;
    static void write(TokenWriter& out, const MVector& value) {
        out.number(value.x);
        out.number(value.y);
        out.number(value.z);
    }
    static MVector read(TokenReader& in) {
        const double x = in.number();
        const double y = in.number();
        // x and y are read into locals first because the order in which function arguments are
        // evaluated is not fixed; three reads inside the call could swap the components.
        return MVector(x, y, in.number());
    }
    static void write(BinaryWriter& out, const MVector& value) {
        out.float64(value.x);
        out.float64(value.y);
        out.float64(value.z);
    }
    static MVector read(BinaryReader& in) {
        const double x = in.float64();
        const double y = in.float64();
        // The same fixed order of reads as in the text form.
        return MVector(x, y, in.float64());
    }
};

// Reads a count and that many elements; the values are kept only when all of them were read.
template <typename Array, typename Reader> bool readElements(Reader& in, int count, Array& values) {
    // Elements gather in a separate array, so a value that breaks off halfway leaves the old
    // contents in place.
    Array read;
    for (int i = 0; i < count && !in.failed(); ++i) {
        read.append(ArrayForm<Array>::read(in));
    }
    // This also catches a count that was refused: it comes back as 0, the loop does not run, and
    // only the flag tells it from a genuinely empty array.
    if (in.failed()) {
        return false;
    }
    values = read;
    return true;
}

} // namespace

template <typename Array> MFn::Type ArrayDataObject<Array>::apiType() const {
    return ArrayForm<Array>::kind;
}

template <typename Array> std::string ArrayDataObject<Array>::sceneTypeName() const {
    return ArrayForm<Array>::name;
}

// Besides attributes of its own array type, typed attributes that take any data accept the value.
template <typename Array> bool ArrayDataObject<Array>::fits(const Attribute& attribute) const {
    return attribute.kind == AttributeKind::Typed &&
           (attribute.dataType == ArrayForm<Array>::dataType || attribute.dataType == MFnData::kAny);
}

template <typename Array> MStatus ArrayDataObject<Array>::writeASCII(std::ostream& out) {
    TokenWriter writer(out);
    // The count goes first so that a reader knows where the elements end: an int array of 3 and 5
    // becomes the tokens 2, 3, 5.
    writer.integer(values.length());
    for (const auto& value : values) {
        ArrayForm<Array>::write(writer, value);
    }
    return MS::kSuccess;
}

template <typename Array>
MStatus ArrayDataObject<Array>::readASCII(const MArgList& tokens, unsigned& lastElement) {
    TokenReader reader(tokens, lastElement);
    const int count = reader.count(ArrayForm<Array>::tokens);
    return readElements(reader, count, values) ? MS::kSuccess : MS::kFailure;
}

template <typename Array> MStatus ArrayDataObject<Array>::writeBinary(std::ostream& out) {
    BinaryWriter writer(out);
    // The count takes four bytes, so two vectors come to 4 + 2 * 24 = 52 bytes.
    writer.int32(static_cast<std::int32_t>(values.length()));
    for (const auto& value : values) {
        ArrayForm<Array>::write(writer, value);
    }
    return MS::kSuccess;
}

// The length argument is not used; BinaryReader finds the end of the stream itself.
template <typename Array> MStatus ArrayDataObject<Array>::readBinary(std::istream& in, unsigned) {
    BinaryReader reader(in);
    // A vector count of 2 needs 48 bytes after it. With fewer left the reader fails here, before
    // any element is read.
    const int count = reader.count(ArrayForm<Array>::bytes);
    return readElements(reader, count, values) ? MS::kSuccess : MS::kFailure;
}

// The member templates are defined in this source file, so other sources can link only to the
// types instantiated here. A further array type needs an ArrayForm specialisation and its own
// lines here and below.
template class ArrayDataObject<MIntArray>;
template class ArrayDataObject<MDoubleArray>;
template class ArrayDataObject<MVectorArray>;

// The pointer leads into the data object itself: changes through it alter the stored array, and it
// is valid only as long as that object lives. Null means the object holds some other kind of data.
template <typename Array> Array* arrayOfData(const MObject& data) {
    auto* object = objectAs<ArrayDataObject<Array>>(data);
    return object != nullptr ? &object->values : nullptr;
}

// The array is taken by value and moved into the new object, so later changes to the caller's
// array depend only on how that array type copies.
template <typename Array> MObject newArrayData(Array values) {
    return MObject(std::make_shared<ArrayDataObject<Array>>(std::move(values)));
}

template MIntArray* arrayOfData<MIntArray>(const MObject&);
template MDoubleArray* arrayOfData<MDoubleArray>(const MObject&);
template MVectorArray* arrayOfData<MVectorArray>(const MObject&);
template MObject newArrayData<MIntArray>(MIntArray);
template MObject newArrayData<MDoubleArray>(MDoubleArray);
template MObject newArrayData<MVectorArray>(MVectorArray);

} // namespace wfhost
