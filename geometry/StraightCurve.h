#pragma once

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MVector.h>

// True when the curve (curve data) is a straight segment: its arc length differs from its chord by less
// than 1e-4 of the chord. `chord` (x, y, z) always receives end minus start, in object space. A closed
// curve, whose chord is 0, is never straight; a length or chord that is not a number makes it false.
bool isStraightCurve(const MObject& curve, double chord[3]);
// The same test on the curve shape at the end of a path, in the shape's own space; a path to anything but
// a curve shape gives a zero chord and false.
bool isStraightCurve(const MDagPath& curveShape, MVector& chord);
