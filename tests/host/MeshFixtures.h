/*
 * Helpers for mesh tests that turn plain vectors into host mesh data, turn index arrays back into
 * vectors, and compare points and vectors within a tolerance.
 */
#pragma once

#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

#include <gtest/gtest.h>

#include <vector>

// Builds mesh data from points and polygons given as vertex lists.
inline MObject makeMesh(const std::vector<MPoint>& points, const std::vector<std::vector<int>>& polygons,
                        MStatus* status = nullptr) {
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    // The polygons are flattened into sizes and vertex indices: {{0, 1, 2}, {0, 2, 3}} gives
    // counts 3, 3 and connects 0, 1, 2, 0, 2, 3.
    MIntArray counts;
    MIntArray connects;
    for (const auto& polygon : polygons) {
        counts.append(static_cast<int>(polygon.size()));
        for (const int vertex : polygon) {
            connects.append(vertex);
        }
    }
    // The mesh is built inside data, which is returned even if that fails. A caller that expects
    // bad input must pass status to find out.
    MFnMesh meshFn;
    meshFn.create(static_cast<int>(points.size()), static_cast<int>(counts.length()),
                  MPointArray(points.data(), static_cast<unsigned>(points.size())), counts, connects, data,
                  status);
    return data;
}

inline std::vector<int> toVector(const MIntArray& array) {
    return std::vector<int>(array.begin(), array.end());
}

// Each axis is compared by itself, so a failure names the component that is off.
inline void expectNear(const MPoint& actual, const MPoint& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void expectNear(const MVector& actual, const MVector& expected, double tolerance = 1e-12) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
