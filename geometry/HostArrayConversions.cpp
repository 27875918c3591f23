// Conversions between the host's arrays and the flat standard vectors the plug-in keeps its data in.
#include "geometry/HostArrayConversions.h"

namespace {

// Copies element by element between Maya's arrays and standard vectors, so neither side refers to
// the other's storage afterwards. The readers that replace a vector's contents reserve room before
// they fill it, so a vector passed in again reuses its capacity. The flat form has no marks
// between points: both directions rely on three consecutive doubles per point, and a point that
// goes through it and back returns with w equal to 1.
template <typename Values, typename Target> void appendAll(const Values& values, Target& target) {
    for (const auto value : values) {
        target.append(value);
    }
}

} // namespace

bool intArraysEqual(const MIntArray& a, const MIntArray& b) {
    if (a.length() != b.length()) {
        return false;
    }
    for (unsigned i = 0; i < a.length(); ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

void pointArrayToVector(const MPointArray& points, std::vector<double>& values) {
    values.reserve(3 * static_cast<std::size_t>(points.length()));
    values.clear();
    for (unsigned i = 0; i < points.length(); ++i) {
        const MPoint& point = points[i];
        // Dividing by w turns homogeneous coordinates into Cartesian ones: the point (2, 4, 6, 2)
        // is stored as 1, 2, 3. The vector keeps no w, so the division cannot be made up for
        // later.
        values.push_back(point.x / point.w);
        values.push_back(point.y / point.w);
        values.push_back(point.z / point.w);
    }
}

std::vector<double> makeVectorFromPointArray(const MPointArray& points) {
    std::vector<double> values;
    pointArrayToVector(points, values);
    return values;
}

void vectorArrayToVector(const MVectorArray& vectors, std::vector<double>& values) {
    values.reserve(3 * static_cast<std::size_t>(vectors.length()));
    values.clear();
    for (unsigned i = 0; i < vectors.length(); ++i) {
        values.push_back(vectors[i].x);
        values.push_back(vectors[i].y);
        values.push_back(vectors[i].z);
    }
}

void intArrayToVector(const MIntArray& source, std::vector<int>& values) {
    values.reserve(source.length());
    values.clear();
    for (unsigned i = 0; i < source.length(); ++i) {
        values.push_back(source[i]);
    }
}

void appendDoubleArrayDataToVector(const MFnDoubleArrayData& data, std::vector<double>& values) {
    const MDoubleArray elements = data.array();
    for (unsigned i = 0; i < elements.length(); ++i) {
        values.push_back(elements[i]);
    }
}

std::vector<double> makeVectorFromDoubleArray(const MDoubleArray& source) {
    std::vector<double> values;
    for (unsigned i = 0; i < source.length(); ++i) {
        values.push_back(source[i]);
    }
    return values;
}

void vectorToIntArray(const std::vector<int>& values, MIntArray& target) {
    target.clear();
    appendAll(values, target);
}

void vectorToPointArray(const std::vector<double>& values, MPointArray& target) {
    target.clear();
    // Testing i + 3 against the size avoids subtracting from an unsigned size, which would wrap
    // for short input. With 7 values, points start at 0 and 3, and i = 6 ends the loop because 9
    // exceeds 7.
    for (std::size_t i = 0; i + 3 <= values.size(); i += 3) {
        target.append(values[i], values[i + 1], values[i + 2], 1.0);
    }
}

void vectorToFloatArray(const std::vector<double>& values, MFloatArray& target) {
    target.clear();
    for (const double value : values) {
        target.append(static_cast<float>(value));
    }
}

void vectorToDoubleArray(const std::vector<double>& values, MDoubleArray& target, bool clearFirst) {
    if (clearFirst) {
        target.clear();
    }
    appendAll(values, target);
}
