#pragma once

#include <maya/MObject.h>

#include <array>
#include <cstddef>
#include <span>

// The cloth's 23 per-vertex maps in map order, the order of the attribute map file: each a double array with
// one value per vertex, a flag output telling whether it holds anything but its neutral value, and a range
// output with its smallest and largest value.
inline constexpr int kClothMapCount = 23;

// The value each map is filled with when it is refilled, in map order.
inline constexpr std::array<double, kClothMapCount> mapNeutralValues{1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                                                                     1.0, 0.5, 1.0, 1.0, 0.0, 1.0, 1.0, 1.0,
                                                                     1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};

struct ClothMap {
    const MObject* map;
    const MObject* flag;
    const MObject* range;
};

// The maps' attribute handles of wfCloth, in map order.
const std::array<ClothMap, kClothMapCount>& clothMaps();

// What a map's flag and range outputs show: its smallest and largest value and whether either differs from
// the neutral value. A map whose length is not the vertex count, or an empty one, shows false and (0, 0).
struct MapRange {
    bool flag = false;
    double min = 0.0;
    double max = 0.0;
};

MapRange mapRange(std::span<const double> values, std::size_t vertexCount, double neutralValue);
