/*
 * Greedy grouping in rounds: each round scans the elements still left, takes those whose vertices
 * are unstamped in this round and passes the others on to the next. The first element scanned
 * always finds its vertices free, so every round shrinks the list and the loop ends.
 */
#include "solver/ColourGroups.h"

#include <algorithm>
#include <numeric>

std::vector<std::vector<int>> colourGroups(std::span<const int> elementData, int stride,
                                           int verticesPerElement, int vertexCount) {
    const auto elementCount = elementData.size() / static_cast<std::size_t>(stride);
    std::vector<int> remaining(elementCount);
    std::iota(remaining.begin(), remaining.end(), 0);
    // The round in which a vertex was last taken; stamping by round spares clearing the marks.
    std::vector<int> takenInRound(static_cast<std::size_t>(vertexCount), -1);
    std::vector<std::vector<int>> groups;
    std::vector<int> left;
    for (int round = 0; !remaining.empty(); ++round) {
        std::vector<int> group;
        left.clear();
        for (const int element : remaining) {
            const auto vertices = elementData.subspan(static_cast<std::size_t>(stride) * element,
                                                      static_cast<std::size_t>(verticesPerElement));
            const bool free = std::none_of(vertices.begin(), vertices.end(),
                                           [&](int vertex) { return takenInRound[vertex] == round; });
            // Only a taken element stamps its vertices. Triangles (0,1,2), (2,1,3), (3,4,5) give
            // groups {0, 2} and {1}: the skipped second one leaves vertex 3 free for the third.
            if (free) {
                for (const int vertex : vertices) {
                    takenInRound[vertex] = round;
                }
                group.push_back(element);
            } else {
                left.push_back(element);
            }
        }
        groups.push_back(std::move(group));
        remaining.swap(left);
    }
    return groups;
}
