#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MFnNurbsCurve.h>
#include <maya/MFnNurbsCurveData.h>
#include <maya/MObjectArray.h>
#include <maya/MPointArray.h>

#include <vector>

// Curve data of the straight pieces through `points`, parameterised 0, 1, 2, ... at the points.
inline MObject polylineCurve(const std::vector<MPoint>& points) {
    MObject data = MFnNurbsCurveData().create();
    std::vector<double> knots;
    for (std::size_t k = 0; k < points.size(); ++k)
        knots.push_back(static_cast<double>(k));
    MFnNurbsCurve().create(MPointArray(points.data(), static_cast<unsigned>(points.size())),
                           MDoubleArray(knots.data(), static_cast<unsigned>(knots.size())), 1,
                           MFnNurbsCurve::kOpen, false, false, data);
    return data;
}

// The four sides of the rectangle [0, width] x [0, height] in the plane z = `z`, counter-clockwise from
// (0, 0); `reverseSecond` runs the second side from its end to its start.
inline MObjectArray rectangleCurves(double width, double height, bool reverseSecond = false, double z = 0.0) {
    MObjectArray curves;
    curves.append(polylineCurve({{0, 0, z}, {width, 0, z}}));
    curves.append(reverseSecond ? polylineCurve({{width, height, z}, {width, 0, z}})
                                : polylineCurve({{width, 0, z}, {width, height, z}}));
    curves.append(polylineCurve({{width, height, z}, {0, height, z}}));
    curves.append(polylineCurve({{0, height, z}, {0, 0, z}}));
    return curves;
}
