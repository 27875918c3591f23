#pragma once

#include <span>
#include <vector>

// The vertices a hold record takes, ascending: the listed ones (`holdListed`) or every vertex below
// `vertexCount` that is not listed. Listed indices outside [0, vertexCount) are passed over.
std::vector<int> heldVertices(std::span<const int> listed, int vertexCount, bool holdListed);

// The vertices a partial resimulation holds, ascending: those supplied and not selected, below
// `vertexCount`.
std::vector<int> partialHoldVertices(std::span<const int> selected, std::span<const int> supplied,
                                     int vertexCount);

// The kind of constraint a node of the type holds: 1 line, 2 plane, 0 point, attach or any other type.
int constraintKind(unsigned typeId);
