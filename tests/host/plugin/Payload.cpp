/*
 * Reads, writes and copies a list of numbers as text, with the count first.
 */
#include "Payload.h"

#include <maya/MArgList.h>

#include <ostream>

MStatus Payload::readASCII(const MArgList& args, unsigned& lastElement) {
    MStatus status;
    const int count = args.asInt(lastElement++, &status);
    values.clear();
    // Stops at the first argument that cannot be read and returns its status. For "2 1.5 4",
    // lastElement advances by 3.
    for (int i = 0; status && i < count; ++i) {
        values.push_back(args.asDouble(lastElement++, &status));
    }
    return status;
}

MStatus Payload::writeASCII(std::ostream& out) {
    // 17 digits let each double read back exactly; the stream's own precision is restored below.
    const auto precision = out.precision(17);
    out << values.size();
    for (const double value : values) {
        out << ' ' << value;
    }
    out.precision(precision);
    return MS::kSuccess;
}

void Payload::copy(const MPxData& source) {
    if (source.typeId() == typeId()) {
        values = static_cast<const Payload&>(source).values;
    }
}
