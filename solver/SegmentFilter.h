#pragma once

#include <cstdint>

// What the constraint filter does to one vertex's 3-vector segment: leave it, zero it (a vertex held at a
// point, or one without mass or triangles), or project it with the vertex's filter matrix (a line or a
// plane).
enum class SegmentFilter : std::uint8_t { Keep, Zero, Project };
