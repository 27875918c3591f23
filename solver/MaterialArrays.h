#pragma once

#include <cstdint>
#include <vector>

// The material values distributed to vertices, triangles and bend elements by ClothSolver::setMaterials.
struct MaterialArrays {
    // Per vertex.
    std::vector<double> viscousDamp;
    std::vector<double> friction;
    std::vector<double> mass;
    // Per triangle.
    std::vector<double> stretch;
    std::vector<std::uint8_t> overrideCompression;
    std::vector<double> compression;
    std::vector<double> stretchDamp;
    std::vector<double> shear;
    std::vector<double> airDrag;
    std::vector<double> rubber;
    // Per bend element.
    std::vector<double> bend;
    std::vector<double> bendDamp;
    std::vector<double> bendYield;
    std::vector<double> bendPlasticity;
    // Per triangle.
    std::vector<double> pressure;
    // Three per vertex.
    std::vector<double> gravity;

    // Sizes every array for the counts, all values zero.
    void allocate(int vertexCount, int triangleCount, int bendCount);
};
