/*
 * Stores a tag and a point list in text or binary form, and gives access to the points through an
 * iterator. Both forms hold the tag, the point count and then x, y and z for each point, so every
 * reader has to change along with its writer. The iterator works directly on the data's own
 * vector. w is not stored, so points read back have w = 1.
 */
#include "TestGeometryData.h"

#include <maya/MArgList.h>

#include <istream>
#include <ostream>

const MTypeId TestGeometryData::id(0x7F200);

// lastElement is advanced past each value used, which tells the caller where this data ends: two
// points move it by 2 + 2 * 3 = 8.
MStatus TestGeometryData::readASCII(const MArgList& args, unsigned& lastElement) {
    tag = args.asInt(lastElement++);
    const int count = args.asInt(lastElement++);
    points.clear();
    for (int i = 0; i < count; ++i) {
        const double x = args.asDouble(lastElement++);
        const double y = args.asDouble(lastElement++);
        // x and y are read in statements of their own because C++ leaves the order of evaluating
        // call arguments open.
        points.emplace_back(x, y, args.asDouble(lastElement++));
    }
    return MS::kSuccess;
}

MStatus TestGeometryData::readBinary(std::istream& in, unsigned) {
    std::int32_t header[2] = {0, 0};
    in.read(reinterpret_cast<char*>(header), sizeof(header));
    tag = header[0];
    points.clear();
    // The loop also ends once a read has failed, however large the stored count is.
    for (std::int32_t i = 0; i < header[1] && in; ++i) {
        double values[3] = {0.0, 0.0, 0.0};
        in.read(reinterpret_cast<char*>(values), sizeof(values));
        points.emplace_back(values[0], values[1], values[2]);
    }
    return MS::kSuccess;
}

MStatus TestGeometryData::writeASCII(std::ostream& out) {
    out << tag << ' ' << points.size();
    // 17 significant digits are enough for a double to read back as exactly the same value.
    out.precision(17);
    for (const MPoint& point : points) {
        out << "\n\t" << point.x << ' ' << point.y << ' ' << point.z;
    }
    return MS::kSuccess;
}

MStatus TestGeometryData::writeBinary(std::ostream& out) {
    // Fixed 32-bit integers and raw doubles in the machine's byte order: two points take 8 + 2 *
    // 24 = 56 bytes.
    const std::int32_t header[2] = {tag, static_cast<std::int32_t>(points.size())};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (const MPoint& point : points) {
        const double values[3] = {point.x, point.y, point.z};
        out.write(reinterpret_cast<const char*>(values), sizeof(values));
    }
    return MS::kSuccess;
}

void TestGeometryData::copy(const MPxData& source) {
    // The id check is what makes the cast valid; data of another type leaves this object as it
    // was.
    if (source.typeId() == id) {
        const auto& other = static_cast<const TestGeometryData&>(source);
        tag = other.tag;
        points = other.points;
    }
}

MPxGeometryIterator* TestGeometryData::iterator(MObjectArray&, MObject& component, bool) {
    // The iterator refers to this object, so it must not outlive it.
    return new TestGeometryIterator(*this, component);
}

TestGeometryIterator::TestGeometryIterator(TestGeometryData& data, MObject& component)
    : MPxGeometryIterator(&data, component), data_(data) {
    reset();
}

MStatus TestGeometryIterator::reset() {
    MPxGeometryIterator::reset();
    // The limit is taken from the vector here, so reset() has to run again after the number of
    // points changes.
    setMaxPoints(static_cast<int>(data_.points.size()));
    return MS::kSuccess;
}

MPoint TestGeometryIterator::point() const {
    return data_.points[currentPoint()];
}

void TestGeometryIterator::setPoint(const MPoint& point) const {
    // Can write from a const method because data_ is a reference, and the data it refers to is not
    // const.
    data_.points[currentPoint()] = point;
}
