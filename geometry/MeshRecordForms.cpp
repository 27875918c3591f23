// The ASCII and binary scene-file forms of a mesh record, with readers that refuse what does not fit.
#include "geometry/MeshRecordForms.h"

#include "geometry/MeshGeometryCheck.h"

#include <maya/MArgList.h>

#include <bit>
#include <cstdint>
#include <istream>
#include <ostream>
#include <type_traits>

namespace {

// Writes and reads a mesh record in two forms that share one array order, fixed by
// forEachSerializedVector, so writer and reader cannot drift apart. Reading goes count by count:
// each count is checked against the input left before memory is set aside for it, then the
// elements follow. A filled record passes through keepIfSound before a caller sees it, so a failed
// read yields no partial record. The binary form copies memory directly, hence the assertions on
// byte order and type sizes.
static_assert(std::endian::native == std::endian::little, "the binary form is little-endian");
static_assert(sizeof(int) == 4 && sizeof(double) == 8, "the binary form has 4-byte ints and 8-byte doubles");

// Must equal the number of visits below: the ASCII writer uses it to tell the last array, after
// which it writes no line break.
constexpr int kSerializedVectorCount = 16;

// Visits the 16 serialized arrays in the form's order; works on const and mutable records alike.
template <typename Record, typename Visit> void forEachSerializedVector(Record& mesh, Visit&& visit) {
    // This order is the file layout. Swapping, adding or removing a visit changes both forms at
    // once, and records already written would no longer read back correctly.
    visit(mesh.triangleModes);
    visit(mesh.positions);
    visit(mesh.triangles);
    visit(mesh.edges);
    visit(mesh.facePairs);
    visit(mesh.triangleEdges);
    visit(mesh.uCoords);
    visit(mesh.vCoords);
    visit(mesh.triangleUVs);
    visit(mesh.facePairRestAngles);
    visit(mesh.weldPairs);
    visit(mesh.trianglePatterns);
    visit(mesh.polygonVertices);
    visit(mesh.polygonCounts);
    visit(mesh.uvIds);
    visit(mesh.uvCounts);
}

template <typename T> constexpr std::size_t kElementsPerLine = std::is_same_v<T, int> ? 40 : 9;

template <typename T> void writeElementsASCII(const std::vector<T>& values, std::ostream& out) {
    std::streamsize foundPrecision = 0;
    if constexpr (std::is_same_v<T, double>) {
        // The stream belongs to the caller, so its precision is kept here and put back after the
        // elements.
        foundPrecision = out.precision(18);
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        out << values[i] << ' ';
        if ((i + 1) % kElementsPerLine<T> == 0) {
            out << std::endl << '\t';
        }
    }
    if constexpr (std::is_same_v<T, double>) {
        out.precision(foundPrecision);
    }
}

// Moves `next` on even when the conversion fails; that does no harm because readMeshRecordASCII
// passes its own copy of the index.
bool readCount(const MArgList& tokens, unsigned& next, int& count) {
    MStatus status;
    count = tokens.asInt(next, &status);
    ++next;
    return static_cast<bool>(status);
}

template <typename T>
bool readElementsASCII(const MArgList& tokens, unsigned& next, int count, std::vector<T>& values) {
    // The minimum keeps the unsigned subtraction from wrapping to a huge number when `next` is
    // already past the end.
    const unsigned tokensLeft = tokens.length() - std::min(next, tokens.length());
    // Checked before the reserve, so a damaged count such as 2,000,000,000 fails here instead of
    // asking for that much memory.
    if (count > 0 && static_cast<unsigned>(count) > tokensLeft) {
        return false;
    }
    values.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        MStatus status;
        if constexpr (std::is_same_v<T, int>) {
            values.push_back(tokens.asInt(next++, &status));
        } else {
            values.push_back(tokens.asDouble(next++, &status));
        }
        if (!status) {
            return false;
        }
    }
    return true;
}

// Reads `bytes` bytes into `into` when the stream and the bytes left both have them.
bool readBytes(std::istream& in, std::uint64_t& bytesLeft, void* into, std::uint64_t bytes) {
    if (bytes > bytesLeft) {
        return false;
    }
    in.read(static_cast<char*>(into), static_cast<std::streamsize>(bytes));
    // A short read is recognised by the number of bytes delivered, so input that ends early fails
    // even if part of the value arrived.
    if (static_cast<std::uint64_t>(in.gcount()) != bytes) {
        return false;
    }
    bytesLeft -= bytes;
    return true;
}

std::optional<MeshGeometry> keepIfSound(MeshGeometry&& mesh) {
    if (checkMeshStructure(mesh) != MeshStructureFault::kNone) {
        return std::nullopt;
    }
    return std::move(mesh);
}

} // namespace

void writeMeshRecordASCII(const MeshGeometry& mesh, std::ostream& out) {
    out << '\t' << mesh.patternCount << '\t' << std::endl;
    int written = 0;
    forEachSerializedVector(mesh, [&out, &written](const auto& values) {
        out << '\t' << values.size() << std::endl << '\t';
        writeElementsASCII(values, out);
        if (++written < kSerializedVectorCount) {
            out << std::endl;
        }
    });
}

void writeMeshRecordBinary(const MeshGeometry& mesh, std::ostream& out) {
    out.write(reinterpret_cast<const char*>(&mesh.patternCount), sizeof(std::int32_t));
    forEachSerializedVector(mesh, [&out](const auto& values) {
        const auto count = static_cast<std::int32_t>(values.size());
        out.write(reinterpret_cast<const char*>(&count), sizeof(count));
        out.write(reinterpret_cast<const char*>(values.data()),
                  static_cast<std::streamsize>(values.size() * sizeof(values[0])));
    });
}

std::optional<MeshGeometry> readMeshRecordASCII(const MArgList& tokens, unsigned& next) {
    unsigned index = next;
    MeshGeometry mesh;
    bool good = readCount(tokens, index, mesh.patternCount);
    forEachSerializedVector(mesh, [&](auto& values) {
        int count = 0;
        // The visitor cannot stop early, so `good` does it: after the first failure the short
        // circuit leaves the remaining arrays unread and empty.
        good = good && readCount(tokens, index, count) && readElementsASCII(tokens, index, count, values);
    });
    if (!good) {
        return std::nullopt;
    }
    auto sound = keepIfSound(std::move(mesh));
    if (sound) {
        // The caller's position moves only once the record has passed the structural check.
        next = index;
    }
    return sound;
}

std::optional<MeshGeometry> readMeshRecordBinary(std::istream& in, unsigned length) {
    std::uint64_t bytesLeft = length;
    MeshGeometry mesh;
    bool good = readBytes(in, bytesLeft, &mesh.patternCount, sizeof(std::int32_t));
    forEachSerializedVector(mesh, [&](auto& values) {
        std::int32_t count = 0;
        // The sign is tested before the cast to unsigned, and the size in 64 bits before the
        // resize: a count of 100 doubles needs 800 of the bytes left. Since `good` short-circuits,
        // nothing more is read after a failure.
        good = good && readBytes(in, bytesLeft, &count, sizeof(count)) && count >= 0 &&
               static_cast<std::uint64_t>(count) * sizeof(values[0]) <= bytesLeft;
        if (good) {
            values.resize(static_cast<std::size_t>(count));
            good = readBytes(in, bytesLeft, values.data(), values.size() * sizeof(values[0]));
        }
    });
    return good ? keepIfSound(std::move(mesh)) : std::nullopt;
}
