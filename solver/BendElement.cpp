/*
 * Tests the three edges of one triangle against the three of the other and builds the element from
 * the first match.
 */
#include "solver/BendElement.h"

std::optional<std::array<int, 6>> findBendElement(std::span<const int> triangles, int triangle1,
                                                  int triangle2) {
    // Widened before the multiplication, so a large id does not overflow int.
    const int* first = &triangles[3 * static_cast<std::size_t>(triangle1)];
    const int* second = &triangles[3 * static_cast<std::size_t>(triangle2)];
    for (int i = 0; i < 3; ++i) {
        const int a = first[i];
        const int b = first[(i + 1) % 3];
        for (int j = 0; j < 3; ++j) {
            const int c = second[j];
            const int d = second[(j + 1) % 3];
            // The shared edge runs either way round in the second triangle.
            if ((a == c && d == b) || (a == d && c == b)) {
                // Corner i + 2 is the one off the edge: triangles (0, 1, 2) and (2, 1, 3) match at
                // i = 1, j = 0 and give 0, 1, 2, 3.
                return std::array<int, 6>{first[(i + 2) % 3],  a,         b,
                                          second[(j + 2) % 3], triangle1, triangle2};
            }
        }
    }
    return std::nullopt;
}
