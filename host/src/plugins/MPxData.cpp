#include <maya/MPxData.h>

// A data type that does not override a form cannot be read or written in it.
MStatus MPxData::readASCII(const MArgList&, unsigned&) {
    return MS::kNotImplemented;
}
MStatus MPxData::readBinary(std::istream&, unsigned) {
    return MS::kNotImplemented;
}
MStatus MPxData::writeASCII(std::ostream&) {
    return MS::kNotImplemented;
}
MStatus MPxData::writeBinary(std::ostream&) {
    return MS::kNotImplemented;
}
