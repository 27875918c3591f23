#pragma once

#include <maya/MMatrix.h>

#include "data/BinaryStreams.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace wfhost {

// A scene as the binary scene file holds it: the plug-ins it needs, the UI units (distance, angle, time),
// the current time, the nodes (parents before children) with the attributes added to them, the values of
// storable plugs, the aliases and the connections. Plugs are named by node, attribute long name and the
// logical indices of the arrays above them.

struct StoredPlug {
    std::string node;
    std::string attribute;
    std::array<std::int32_t, 4> indices{-1, -1, -1, -1};
};

struct StoredValue {
    enum class Kind : std::int32_t { Number, Text, Matrix, Data };
    StoredPlug plug;
    Kind kind = Kind::Number;
    double number = 0.0;
    std::string text; // a string value, or the scene type name of data
    MMatrix matrix;
    std::string bytes; // data in its binary form
};

// A double attribute added to one node.
struct StoredAttribute {
    std::string longName;
    std::string shortName;
    double defaultValue = 0.0;
};

struct StoredNode {
    std::string type;
    std::string name;
    std::string parent;
    std::vector<StoredAttribute> attributes;
};

struct StoredPlugin {
    std::string name;
    std::string path;
};

struct SceneRecord {
    std::vector<StoredPlugin> plugins;
    std::array<std::int32_t, 3> uiUnits{0, 0, 0};
    std::int64_t currentTimeTicks = 0;
    std::vector<StoredNode> nodes;
    std::vector<StoredValue> values;
    std::vector<std::pair<std::string, StoredPlug>> aliases;
    std::vector<std::pair<StoredPlug, StoredPlug>> connections;
};

// The first bytes of a binary scene file, then its format version.
constexpr char kBinarySceneMagic[] = "WFBS";
constexpr std::uint32_t kBinarySceneVersion = 2;

void writeRecord(const SceneRecord& record, BinaryWriter& out);
// False when the bytes do not hold a whole record (a count or length beyond the end, a kind that does not
// exist, bytes left over).
bool readRecord(BinaryReader& in, SceneRecord& record);

} // namespace wfhost
