#pragma once

#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MString.h>

#include <string>
#include <vector>

// One pattern as the discretizer reads it, indexed by its connection position among the connected
// elements of `inputPattern`.
struct PatternInput {
    bool complete = false; // read completely; a skipped pattern keeps nothing
    MIntArray curveOrder;  // connection positions of the pattern's curves, in loop order
    MObjectArray curves;   // the curve data in loop order
    MIntArray pointCounts; // per curve in loop order
    std::vector<MString> curveNames;
    double uvAngle = 0.0; // radians
    double uScale = 1.0;
    double vScale = 1.0;
    bool flipNormal = false;
};

// One seam, indexed by its connection position among the connected elements of `inputSeam`.
struct SeamInput {
    bool valid = false;
    double value = 0.0;
    MString name;
    bool invert = false;
    int firstPattern = -1, firstCurve = -1, secondPattern = -1, secondCurve = -1;
};

struct DiscretizerInputs {
    std::vector<PatternInput> patterns;
    std::vector<SeamInput> seams;
    // Set when a curve would get a point count that is not a number or past wfDiscretizer::kMaxCurvePoints;
    // the curve has been named in a warning.
    bool countOutOfRange = false;
};

// Reads every connected pattern (its curves, point counts at `resolution` points per metre, settings) and
// matches every connected seam to two pattern curves, raising the smaller point count of each seam's pair.
DiscretizerInputs readDiscretizerInputs(const MPlug& patterns, const MPlug& seams, int resolution);
