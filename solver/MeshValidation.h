#pragma once

#include "solver/MeshGeometry.h"

// Why a mesh record cannot be set up. A record may come from a scene file, so set-up checks it whole before
// it changes anything.
enum class MeshFault {
    kNone,
    // An array's length does not fit the counts (a count not whole, a per-triangle, per-vertex or
    // per-face-pair array of another length, too few UV ids for a triangle whose rest shape reads them).
    kLengthMismatch,
    kNoTriangles,
    // So many elements that the solver's 32-bit indices and block-entry counts could overflow.
    kTooLarge,
    // A position, UV coordinate or rest angle that is infinite or not a number.
    kNonFiniteValue,
    // A vertex id of a triangle or an edge outside the vertices.
    kVertexOutOfRange,
    // A triangle with two equal corners or an edge with equal ends: it would couple a vertex with itself.
    kRepeatedVertex,
    // A triangle edge id at or past the edge count (negative ids stand for "no edge" and are allowed).
    kEdgeOutOfRange,
    kUVOutOfRange,
    // A face pair naming a triangle that does not exist.
    kTriangleOutOfRange,
    // A face pair whose triangles share no edge, or share all three corners.
    kUnsharedFacePair,
    // A rest shape mode outside 0 to 4.
    kBadRestShapeMode,
    // A negative cloth index in `vertexOwners` or a negative pattern id.
    kNegativeOwnerOrPattern,
    // The mean rest edge length is zero (every triangle degenerate): every collision distance would be zero.
    kZeroMeanEdgeLength,
};

// The first fault the checks meet, or kNone when set-up can use the record as it stands.
MeshFault validateMesh(const MeshGeometry& mesh);
