/*
 * Checks the text and binary forms of a mesh record, both by exact layout and by reading back what
 * was written. Small helpers write a record to a string, split text into the argument list that
 * the text reader takes, and wrap bytes in a stream with their length. Both forms hold the pattern
 * count followed by sixteen arrays, each led by its own count. Because nothing else marks where an
 * array ends, one wrong count shifts all that follows, and the last tests damage counts, values
 * and lengths to see that the readers refuse them.
 */
#include "geometry/MeshRecordForms.h"

#include "MeshRecordFixtures.h"

#include <maya/MArgList.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

namespace {

std::string asciiOf(const MeshGeometry& mesh) {
    std::ostringstream out;
    writeMeshRecordASCII(mesh, out);
    return out.str();
}

std::string binaryOf(const MeshGeometry& mesh) {
    std::ostringstream out;
    writeMeshRecordBinary(mesh, out);
    return out.str();
}

// The tokens a scene hands over: the text split at white space, each token a string.
MArgList tokensOf(const std::string& text) {
    MArgList tokens;
    std::istringstream in(text);
    for (std::string token; in >> token;) {
        tokens.addArg(MString(token.c_str()));
    }
    return tokens;
}

// The index is handed back on failure too, so a caller can see how far the reader moved it in
// either case.
std::optional<MeshGeometry> readASCII(const std::string& text, unsigned* next = nullptr) {
    unsigned index = 0;
    auto mesh = readMeshRecordASCII(tokensOf(text), index);
    if (next != nullptr) {
        *next = index;
    }
    return mesh;
}

std::optional<MeshGeometry> readBinary(const std::string& bytes) {
    std::istringstream in(bytes);
    return readMeshRecordBinary(in, static_cast<unsigned>(bytes.size()));
}

// Bit-for-bit equality of doubles, so that -0.0 and 0.0 differ.
bool sameBits(const std::vector<double>& a, const std::vector<double>& b) {
    // The empty case is settled first because data() of an empty vector may be null, which memcmp
    // must not be given.
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

// Compares what the two forms carry. Vertex owners are not part of either, so they must come back
// empty whatever the written record held.
void expectSameSerializedRecord(const MeshGeometry& read, const MeshGeometry& written) {
    EXPECT_EQ(read.patternCount, written.patternCount);
    EXPECT_EQ(read.triangleModes, written.triangleModes);
    EXPECT_TRUE(sameBits(read.positions, written.positions));
    EXPECT_EQ(read.triangles, written.triangles);
    EXPECT_EQ(read.edges, written.edges);
    EXPECT_EQ(read.facePairs, written.facePairs);
    EXPECT_EQ(read.triangleEdges, written.triangleEdges);
    EXPECT_TRUE(sameBits(read.uCoords, written.uCoords));
    EXPECT_TRUE(sameBits(read.vCoords, written.vCoords));
    EXPECT_EQ(read.triangleUVs, written.triangleUVs);
    EXPECT_TRUE(sameBits(read.facePairRestAngles, written.facePairRestAngles));
    EXPECT_EQ(read.weldPairs, written.weldPairs);
    EXPECT_EQ(read.trianglePatterns, written.trianglePatterns);
    EXPECT_EQ(read.polygonVertices, written.polygonVertices);
    EXPECT_EQ(read.polygonCounts, written.polygonCounts);
    EXPECT_EQ(read.uvIds, written.uvIds);
    EXPECT_EQ(read.uvCounts, written.uvCounts);
    EXPECT_TRUE(read.vertexOwners.empty());
}

TEST(MeshRecordFormsTest, WorkedExampleInBothForms) {
    // The nine positions fill a whole line, so a line with a lone tab follows them; the shorter
    // arrays have none. The text stops after the last value without a line feed.
    const std::string expected = "\t1\t\n"
                                 "\t1\n\t2 \n"
                                 "\t9\n\t0 0 0 1 0 0 0 1 0 \n\t\n"
                                 "\t3\n\t0 1 2 \n"
                                 "\t6\n\t0 1 1 2 2 0 \n"
                                 "\t0\n\t\n"
                                 "\t3\n\t0 1 2 \n"
                                 "\t3\n\t0 1 0.5 \n"
                                 "\t3\n\t0 0 1 \n"
                                 "\t3\n\t0 1 2 \n"
                                 "\t0\n\t\n"
                                 "\t0\n\t\n"
                                 "\t1\n\t0 \n"
                                 "\t3\n\t0 1 2 \n"
                                 "\t1\n\t3 \n"
                                 "\t3\n\t0 1 2 \n"
                                 "\t1\n\t3 ";
    const std::string text = asciiOf(fixtures::oneTriangle());
    EXPECT_EQ(text, expected);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 33) << "34 lines, no final line feed";
    unsigned next = 0;
    ASSERT_TRUE(readASCII(text, &next));
    // One pattern count, sixteen array counts and 40 values make 57 tokens, so the index ends just
    // past the record.
    EXPECT_EQ(next, 57u);

    const std::string bytes = binaryOf(fixtures::oneTriangle());
    // The pattern count and sixteen array counts take 68 bytes, 25 int values take 100 and 15
    // doubles take 120, which makes 288.
    EXPECT_EQ(bytes.size(), 288u);
    // Four little-endian 32-bit ints: pattern count 1, mode count 1, the mode 2 and position count
    // 9.
    const unsigned char start[] = {1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 9, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), start, sizeof(start)), 0);
}

TEST(MeshRecordFormsTest, EmptyRecordInBothForms) {
    std::string expected = "\t0\t\n";
    // Fifteen arrays end in a line feed and the sixteenth does not, so the size is 4 + 15 * 5 + 4
    // = 83 characters.
    for (int i = 0; i < 15; ++i) {
        expected += "\t0\n\t\n";
    }
    expected += "\t0\n\t";
    const std::string text = asciiOf(MeshGeometry{});
    EXPECT_EQ(text, expected);
    EXPECT_EQ(text.size(), 83u);
    unsigned next = 0;
    ASSERT_TRUE(readASCII(text, &next));
    EXPECT_EQ(next, 17u);
    EXPECT_EQ(binaryOf(MeshGeometry{}).size(), 68u);
}

TEST(MeshRecordFormsTest, FullLinesOfFortyIntsOrNineDoublesEndInALoneTabLine) {
    // Forty modes without triangles are no consistent record, but this one is only written, never
    // read back. The value 0.25 is exact in binary and prints short, which keeps the expected
    // lines simple.
    MeshGeometry mesh;
    mesh.triangleModes.assign(40, 3);
    mesh.positions.assign(18, 0.25);
    const std::string text = asciiOf(mesh);
    std::string modes = "\t40\n\t";
    for (int i = 0; i < 40; ++i) {
        modes += "3 ";
    }
    EXPECT_NE(text.find(modes + "\n\t\n\t18\n"), std::string::npos) << text;
    std::string nine;
    for (int i = 0; i < 9; ++i) {
        nine += "0.25 ";
    }
    // Eighteen doubles fill two lines exactly, so the lone tab line comes next, and the 0 after it
    // is the count of the empty triangle array.
    EXPECT_NE(text.find("\t18\n\t" + nine + "\n\t" + nine + "\n\t\n\t0\n"), std::string::npos) << text;
}

TEST(MeshRecordFormsTest, DoublesComeBackBitForBitAndOwnersAreLeftOut) {
    MeshGeometry mesh = fixtures::oneTriangle();
    const double inf = std::numeric_limits<double>::infinity();
    // Values that a careless round trip would change: rounded fractions, a negative zero, both
    // infinities, the smallest denormal and the lowest finite double.
    mesh.positions = {0.1, 1e-300, -0.0, 1e20, 1.0 / 3.0, inf, -inf, 5e-324, -1.7976931348623157e308};
    mesh.uCoords = {-0.0, 0.1, 1.0 / 3.0};
    // Owners are set so that their absence after reading shows they were dropped by the forms and
    // not just never there.
    mesh.vertexOwners = {4, 4, 4};
    const std::string text = asciiOf(mesh);
    // The digits show 18 significant places; 17 are enough to bring a double back exactly.
    EXPECT_NE(text.find("\t0.100000000000000006 1.00000000000000003e-300 -0 1e+20 "), std::string::npos)
        << text;
    EXPECT_EQ(asciiOf(mesh), text) << "the same record gives the same text";

    const auto fromText = readASCII(text);
    ASSERT_TRUE(fromText);
    expectSameSerializedRecord(*fromText, mesh);
    const auto fromBytes = readBinary(binaryOf(mesh));
    ASSERT_TRUE(fromBytes);
    expectSameSerializedRecord(*fromBytes, mesh);
}

TEST(MeshRecordFormsTest, ReadingLeavesTheStreamPrecisionAndTheCallersIndexAlone) {
    std::ostringstream out;
    // The writer needs far more digits than 3, so it has to raise the precision for itself and put
    // the caller's value back.
    out.precision(3);
    writeMeshRecordASCII(fixtures::oneTriangle(), out);
    EXPECT_EQ(out.precision(), 3);

    unsigned next = 5;
    // The text has only three tokens, so reading from index 5 starts past the end and must fail.
    EXPECT_FALSE(readMeshRecordASCII(tokensOf("\t1\t\n\t1\n\t2"), next));
    EXPECT_EQ(next, 5u) << "a refused value moves nothing";
}

TEST(MeshRecordFormsTest, ANegativeAsciiCountReadsAsAnEmptyArray) {
    std::string text = asciiOf(MeshGeometry{});
    // The pattern count is followed by a tab and not a line feed, so the first match is the count
    // of the triangle modes. The number of tokens stays 17.
    text.replace(text.find("\t0\n"), 3, "\t-7\n");
    unsigned next = 0;
    const auto mesh = readASCII(text, &next);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->triangleModes.empty());
    EXPECT_EQ(next, 17u);
}

// One way to damage a good text; damage takes its own copy and returns the changed text, so the
// cases stay independent.
struct BadTextCase {
    const char* what;
    std::function<std::string(std::string)> damage;
};

TEST(MeshRecordFormsTest, DamagedTextIsRefused) {
    const auto replaceFirst = [](std::string text, const std::string& from, const std::string& to) {
        // The searched text must occur: otherwise find gives npos and replace throws instead of
        // leaving the text as it was.
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    // The tabs and line feeds in the searched strings pick out one array. The triangles line, for
    // example, reads like several later lines and is told apart by the 6 that opens the edges
    // after it.
    const BadTextCase cases[] = {
        {"a count past the tokens",
         [&](std::string t) { return replaceFirst(t, "\t9\n", "\t2147483647\n"); }},
        {"a count past the tokens by one",
         [&](std::string t) { return replaceFirst(t, "\t1\n\t3 ", "\t2\n\t3 "); }},
        {"a count that is not a number", [&](std::string t) { return replaceFirst(t, "\t9\n", "\tnine\n"); }},
        {"a count that is not whole", [&](std::string t) { return replaceFirst(t, "\t9\n", "\t9.5\n"); }},
        {"a pattern count that is not a number",
         [&](std::string t) { return replaceFirst(t, "\t1\t", "\tx\t"); }},
        {"an int too large for 32 bits",
         [&](std::string t) { return replaceFirst(t, "\t2 ", "\t2147483648 "); }},
        {"a double that does not convert",
         [&](std::string t) { return replaceFirst(t, "0 1 0.5", "0 1 half"); }},
        {"an int written as a double",
         [&](std::string t) { return replaceFirst(t, "\t0 1 2 \n\t6", "\t0 1 2.5 \n\t6"); }},
        {"a vertex id out of range",
         [&](std::string t) { return replaceFirst(t, "\t0 1 2 \n\t6", "\t0 1 3 \n\t6"); }},
        {"a count that leaves a partial point",
         [&](std::string t) { return replaceFirst(t, "\t9\n", "\t8\n"); }},
        {"the last token missing", [](std::string t) { return t.substr(0, t.size() - 2); }},
        {"nothing at all", [](std::string) { return std::string(); }},
    };
    const std::string text = asciiOf(fixtures::oneTriangle());
    for (const BadTextCase& c : cases) {
        EXPECT_FALSE(readASCII(c.damage(text))) << c.what;
    }
}

TEST(MeshRecordFormsTest, BytesCutAnywhereAreRefused) {
    const std::string bytes = binaryOf(fixtures::oneTriangle());
    // The full length is left out of the loop, since only there is the record complete and
    // readable.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        EXPECT_FALSE(readBinary(bytes.substr(0, length))) << "cut at " << length;
        // A stream that holds more than the length the host gives is still read only up to that length.
        std::istringstream in(bytes);
        EXPECT_FALSE(readMeshRecordBinary(in, static_cast<unsigned>(length))) << "length " << length;
    }
}

// Overwrites four bytes in the machine's own byte order; the caller must keep at + 4 within the
// string. Copying by memcpy makes any offset usable, aligned or not.
void putInt(std::string& bytes, std::size_t at, std::int32_t value) {
    std::memcpy(bytes.data() + at, &value, sizeof(value));
}

TEST(MeshRecordFormsTest, DamagedBytesAreRefused) {
    const std::string bytes = binaryOf(fixtures::oneTriangle());
    const std::size_t positionsCount = 12; // after the pattern count, the mode count and the one mode
    // Skips the position count, nine doubles of 8 bytes and the triangle count: 12 + 4 + 72 + 4 =
    // 92.
    const std::size_t firstTriangle = positionsCount + 4 + 72 + 4;
    // Negative counts are refused here, whereas the text form reads them as empty. A count of 30
    // asks for 240 bytes from offset 16 and ends at 256 of 288, so it passes a plain size check
    // and has to fail on what follows. The triangle has vertices 0 to 2, which makes 3 the first
    // bad id.
    const struct {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } cases[] = {
        {"a negative count", positionsCount, -1},
        {"the lowest count", positionsCount, std::numeric_limits<std::int32_t>::min()},
        {"a count past the bytes", positionsCount, std::numeric_limits<std::int32_t>::max()},
        {"a count that swallows the later arrays", positionsCount, 30},
        {"a vertex id out of range", firstTriangle, 3},
        {"a negative vertex id", firstTriangle, -1},
    };
    for (const auto& c : cases) {
        std::string damaged = bytes;
        putInt(damaged, c.at, c.value);
        EXPECT_FALSE(readBinary(damaged)) << c.what;
    }
}

} // namespace
