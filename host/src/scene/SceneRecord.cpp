/*
 * Writes a SceneRecord as a plain sequence of fields and reads it back. The stream carries no
 * field names or tags, so each writing function and its reading twin must name the same fields in
 * the same order; a change to one needs the same change in the other, and older files no longer
 * fit. The reading helpers return no errors: a failure stays in the BinaryReader, stops the list
 * loops and is turned into a result at the end of readRecord.
 */
#include "scene/SceneRecord.h"

namespace wfhost {

namespace {

// All the indices are written, used or not, so the reader needs no count for them.
void writePlug(const StoredPlug& plug, BinaryWriter& out) {
    out.text(plug.node);
    out.text(plug.attribute);
    for (const std::int32_t index : plug.indices) {
        out.int32(index);
    }
}

StoredPlug readPlug(BinaryReader& in) {
    StoredPlug plug;
    plug.node = in.text();
    plug.attribute = in.text();
    for (std::int32_t& index : plug.indices) {
        index = in.int32();
    }
    return plug;
}

void writeValue(const StoredValue& value, BinaryWriter& out) {
    writePlug(value.plug, out);
    // The kind goes ahead of the value because the reader needs it to know which fields follow.
    out.int32(static_cast<std::int32_t>(value.kind));
    switch (value.kind) {
    case StoredValue::Kind::Number:
        out.float64(value.number);
        break;
    case StoredValue::Kind::Text:
        out.text(value.text);
        break;
    case StoredValue::Kind::Matrix:
        for (int i = 0; i < 16; ++i) {
            // The matrix is stored row by row: i = 6 gives row 1, column 2.
            out.float64(value.matrix[i / 4][i % 4]);
        }
        break;
    case StoredValue::Kind::Data:
        out.text(value.text);
        out.text(value.bytes);
        break;
    }
}

StoredValue readValue(BinaryReader& in) {
    StoredValue value;
    value.plug = readPlug(in);
    const std::int32_t kind = in.int32();
    // The enum has a fixed underlying type, so any number from the file can be cast to it; one
    // that matches no kind ends up in the default case.
    value.kind = static_cast<StoredValue::Kind>(kind);
    switch (value.kind) {
    case StoredValue::Kind::Number:
        value.number = in.float64();
        break;
    case StoredValue::Kind::Text:
        value.text = in.text();
        break;
    case StoredValue::Kind::Matrix:
        for (int i = 0; i < 16; ++i) {
            value.matrix[i / 4][i % 4] = in.float64();
        }
        break;
    case StoredValue::Kind::Data:
        value.text = in.text();
        value.bytes = in.text();
        break;
    default:
        // Without a known kind there is no telling how long the value is, so nothing after it
        // could be read correctly. Failing the reader also ends the list that this value belongs
        // to.
        in.fail();
        break;
    }
    return value;
}

// A list: its length, then its items.
template <typename T, typename Write>
void writeList(const std::vector<T>& items, BinaryWriter& out, const Write& write) {
    out.int32(static_cast<std::int32_t>(items.size()));
    for (const T& item : items) {
        write(item);
    }
}

// Every item takes at least one byte, so a length beyond the bytes left is refused before anything is made.
template <typename T, typename Read>
void readList(std::vector<T>& items, BinaryReader& in, const Read& read) {
    const std::int32_t count = in.count(1);
    items.clear();
    // The failure is tested before each item, not after it, so the item during which the reader
    // failed is still added, perhaps half filled. Items are meaningful only if the whole record
    // was read.
    for (std::int32_t i = 0; i < count && !in.failed(); ++i) {
        items.push_back(read());
    }
}

} // namespace

// Fixes the order of the sections: plug-ins, units, time, nodes, values, aliases, connections.
// Lists carry their length; the units and the time do not need one.
void writeRecord(const SceneRecord& record, BinaryWriter& out) {
    writeList(record.plugins, out, [&](const StoredPlugin& plugin) {
        out.text(plugin.name);
        out.text(plugin.path);
    });
    for (const std::int32_t unit : record.uiUnits) {
        out.int32(unit);
    }
    out.int64(record.currentTimeTicks);
    writeList(record.nodes, out, [&](const StoredNode& node) {
        out.text(node.type);
        out.text(node.name);
        out.text(node.parent);
        writeList(node.attributes, out, [&](const StoredAttribute& attribute) {
            out.text(attribute.longName);
            out.text(attribute.shortName);
            out.float64(attribute.defaultValue);
        });
    });
    writeList(record.values, out, [&](const StoredValue& value) { writeValue(value, out); });
    writeList(record.aliases, out, [&](const auto& alias) {
        out.text(alias.first);
        writePlug(alias.second, out);
    });
    writeList(record.connections, out, [&](const auto& connection) {
        writePlug(connection.first, out);
        writePlug(connection.second, out);
    });
}

// Mirrors writeRecord section by section. The record is filled in as reading goes on, so after a
// false result it can hold part of a scene and must not be used.
bool readRecord(BinaryReader& in, SceneRecord& record) {
    readList(record.plugins, in, [&] {
        StoredPlugin plugin;
        plugin.name = in.text();
        plugin.path = in.text();
        return plugin;
    });
    for (std::int32_t& unit : record.uiUnits) {
        unit = in.int32();
    }
    record.currentTimeTicks = in.int64();
    readList(record.nodes, in, [&] {
        StoredNode node;
        node.type = in.text();
        node.name = in.text();
        node.parent = in.text();
        readList(node.attributes, in, [&] {
            StoredAttribute attribute;
            attribute.longName = in.text();
            attribute.shortName = in.text();
            attribute.defaultValue = in.float64();
            return attribute;
        });
        return node;
    });
    readList(record.values, in, [&] { return readValue(in); });
    readList(record.aliases, in, [&] {
        // Taken from the stream in a statement of its own, so that the name is clearly read before
        // the plug that follows it.
        std::string name = in.text();
        return std::pair{name, readPlug(in)};
    });
    readList(record.connections, in, [&] {
        // The source comes first, as writeRecord puts it; swapping the two would reverse every
        // connection.
        StoredPlug source = readPlug(in);
        return std::pair{source, readPlug(in)};
    });
    return !in.failed() && in.atEnd();
}

} // namespace wfhost
