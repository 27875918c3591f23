#pragma once

#include <span>
#include <vector>

// Splits elements into groups in which no two elements share a vertex, so that a parallel loop over one
// group can add into per-vertex and per-pair blocks without locks. Element e's vertices are the first
// `verticesPerElement` of the `stride` ints from elementData[stride * e]; every vertex id lies in
// [0, vertexCount). Each round takes, in ascending order, every element not yet taken that shares no vertex
// with the elements the round took before it; so every group is in ascending order, the first holds
// element 0, and every element is in exactly one group.
std::vector<std::vector<int>> colourGroups(std::span<const int> elementData, int stride,
                                           int verticesPerElement, int vertexCount);
