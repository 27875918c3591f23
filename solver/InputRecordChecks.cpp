/*
 * Bounds-checks spring, constraint and goal records against a mesh's vertex count and changes
 * nothing. The constraint and attach-spring overloads share one search that reports the first bad
 * index, while plain springs are searched apart because a negative end is legal there. Goals are
 * tested as a range of consecutive vertices.
 */
#include "solver/InputRecordChecks.h"

#include <algorithm>
#include <iterator>

namespace {

template <typename Vertices> std::optional<int> firstOutside(const Vertices& vertices, int vertexCount) {
    const auto outside = std::find_if(std::begin(vertices), std::end(vertices),
                                      [vertexCount](int v) { return v < 0 || v >= vertexCount; });
    return outside == std::end(vertices) ? std::nullopt : std::optional<int>(*outside);
}

} // namespace

std::optional<int> vertexOutsideMesh(const SpringInput& record, int vertexCount) {
    for (const int end : {record.vertex1, record.vertex2}) {
        if (end >= vertexCount) {
            return end;
        }
    }
    return std::nullopt;
}

std::optional<int> vertexOutsideMesh(const AttachSpringInput& record, int vertexCount) {
    const int vertices[4] = {record.vertex, record.triangle[0], record.triangle[1], record.triangle[2]};
    return firstOutside(vertices, vertexCount);
}

std::optional<int> vertexOutsideMesh(const ConstraintInput& record, int vertexCount) {
    return firstOutside(record.vertexIndices, vertexCount);
}

int goalVertexCount(const GoalInput& record) {
    return static_cast<int>(record.goalPositions.size() / 3);
}

bool goalFitsMesh(const GoalInput& record, int vertexCount) {
    // Summing as long long keeps a first vertex near the int limit from overflowing. With
    // firstVertex 4 and 2 goal vertices, 4 + 2 = 6 still fits a mesh of 6.
    const auto count = static_cast<std::size_t>(goalVertexCount(record));
    const auto covers = [count](const std::vector<double>& map) { return map.size() >= count; };
    return record.firstVertex >= 0 &&
           static_cast<long long>(record.firstVertex) + static_cast<long long>(count) <= vertexCount &&
           covers(record.strengthMap) && covers(record.dampingMap) && covers(record.forceLimitMap);
}
