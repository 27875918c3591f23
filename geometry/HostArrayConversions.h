#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFloatArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>
#include <maya/MVectorArray.h>

#include <vector>

// Moves data between the host's arrays and the flat standard vectors of the mesh records, solver inputs and
// states (three doubles per point: x, y, z, in point order).

// False when the lengths differ or at the first element that differs; two empty arrays are equal.
bool intArraysEqual(const MIntArray& a, const MIntArray& b);

// x/w, y/w, z/w of each point, replacing what `values` held; one allocation at the most.
void pointArrayToVector(const MPointArray& points, std::vector<double>& values);
std::vector<double> makeVectorFromPointArray(const MPointArray& points);
// x, y, z of each vector, replacing what `values` held.
void vectorArrayToVector(const MVectorArray& vectors, std::vector<double>& values);
void intArrayToVector(const MIntArray& source, std::vector<int>& values);
// Appends every element of the data behind what `values` holds.
void appendDoubleArrayDataToVector(const MFnDoubleArrayData& data, std::vector<double>& values);
std::vector<double> makeVectorFromDoubleArray(const MDoubleArray& source);

void vectorToIntArray(const std::vector<int>& values, MIntArray& target);
// One point (x, y, z, 1) per whole triple; a trailing partial triple is left out.
void vectorToPointArray(const std::vector<double>& values, MPointArray& target);
// Each element rounded to the nearest float.
void vectorToFloatArray(const std::vector<double>& values, MFloatArray& target);
// Clears the target first only when `clearFirst` is set; otherwise the elements go behind its contents.
void vectorToDoubleArray(const std::vector<double>& values, MDoubleArray& target, bool clearFirst);
