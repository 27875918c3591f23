#pragma once

#include <cstdint>
#include <vector>

#include "solver/Matrix3.h"

// Keyed input records that the solver node hands over at every frame whose inputs changed. Vertex,
// triangle and bend-element indices are global indices of the merged cloth mesh.

// Holds listed vertices at targets, fully (point, attach), on a line or in a plane through the target.
struct ConstraintInput {
    bool active = false;
    bool enableCollision = true; // false takes the held vertices out of collision
    bool soft = false;           // a spring towards the targets instead of prescribed positions
    std::vector<int> vertexIndices;
    std::vector<double> targets; // x, y, z per entry of vertexIndices
    Matrix3 filter;              // 0 point or attach; d d^T line; I - n n^T plane
    int kind = 0;                // 0 point or attach, 1 line, 2 plane
    double stiffness = 0.0;      // soft records only
    double damping = 0.0;        // soft records only
};

// A spring between two cloth vertices, or between a vertex and the fixed `anchor` (negative index).
struct SpringInput {
    bool active = false;
    int vertex1 = -1;
    int vertex2 = -1;
    double stretchStiffness = 0.0;
    double compressionStiffness = 0.0;
    double damping = 0.0;
    double restLength = 0.0;
    double anchor[3] = {0.0, 0.0, 0.0};
};

// A spring from a cloth vertex to a point bound to a triangle by barycentric weights.
struct AttachSpringInput {
    bool active = false;
    int vertex = -1;
    int triangle[3] = {-1, -1, -1};
    double baryB = 0.0; // weight of triangle[0]
    double baryC = 0.0; // weight of triangle[1]; triangle[2] has 1 - baryB - baryC
    double stiffness = 0.0;
    double damping = 0.0;
    double restLength = 0.0;
};

// A goal mesh that attracts one cloth: goal vertex i acts on cloth vertex firstVertex + i.
struct GoalInput {
    bool active = false;
    double strength = 0.0;
    double damping = 0.0;
    std::int16_t attractionMethod = 0; // 0 vertex spring, 1 wind control, 2 constraint
    bool enableForceLimit = false;
    double forceLimit = 0.0;
    int firstVertex = 0;
    std::vector<double> goalPositions; // x, y, z per goal vertex
    std::vector<double> strengthMap;
    std::vector<double> dampingMap;
    std::vector<double> forceLimitMap;
};

// The rest shape of one cloth, taken from another mesh.
struct RestShapeInput {
    bool preserveStretch = false;
    bool preserveBending = false;
    int vertexOffset = 0;
    int triangleOffset = 0;
    int triangleCount = 0;
    int bendOffset = 0;
    int bendCount = 0;
    std::vector<double> restPositions; // x, y, z per cloth vertex, from vertexOffset on
};

// One input kind as the force terms read it (`current`) and as frame stepping blends it (`start`, `end`).
template <typename T> struct KeyedInput {
    T current{};
    T start{};
    T end{};

    // Keyed, the previous value becomes the frame's start and the new one its end; otherwise it takes
    // effect at once.
    void set(const T& value, bool keyed) {
        if (keyed) {
            start = current;
            end = value;
        } else {
            current = value;
        }
    }
};
