#pragma once

#include "solver/MeshGeometry.h"

#include <iosfwd>
#include <optional>

class MArgList;

// The scene-file forms of a mesh record: `patternCount`, then 16 of its 17 arrays in field order, each
// as its element count followed by its elements (`vertexOwners` is left out: owners are a merge's business,
// not a garment's).
//
// ASCII: a tab, the pattern count, a tab, a line; per array a tab, the count, a line, a tab, then each
// element followed by a blank, a further line and tab after every 40th int or 9th double, a line after
// every array but the last. Doubles at 18 significant digits, so that each reads back to the same bits.
//
// Binary: little-endian 4-byte ints and 8-byte IEEE doubles, no header, padding or terminator: 68 bytes
// plus 4 per int and 8 per double.

void writeMeshRecordASCII(const MeshGeometry& mesh, std::ostream& out);
void writeMeshRecordBinary(const MeshGeometry& mesh, std::ostream& out);

// Reads the ASCII form from `tokens`, starting at `next`. Every count is bounded by the tokens left (a
// count of zero or below reads as an empty array) and every token must convert; the record must then pass
// the structural check. Returns the record and moves `next` one past the last token read, or returns
// nothing and leaves `next` alone.
std::optional<MeshGeometry> readMeshRecordASCII(const MArgList& tokens, unsigned& next);

// Reads the binary form from `in`, which holds `length` bytes for it. A negative count, a count past the
// bytes left, a stream that runs dry or a record that fails the structural check gives nothing; no more is
// allocated than the bytes left can fill.
std::optional<MeshGeometry> readMeshRecordBinary(std::istream& in, unsigned length);
