/*
 * Flattens the live scene into a SceneRecord and saves it as one checksummed binary file. recordOf
 * gathers plug-ins, units, time, nodes, values, aliases and connections; writeRecord turns the
 * record into bytes in memory; writeBinaryScene frames those bytes and passes the whole file to
 * the atomic write. A data value that cannot be stored is reported through the unwritable string,
 * which is passed down through the collecting functions and checked before anything reaches the
 * disk.
 */
#include <wfhost/BinaryScene.h>
#include <wfhost/DataForms.h>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MGlobal.h>

#include "HostState.h"
#include "graph/PlugPaths.h"
#include "scene/AtomicFile.h"
#include "scene/Crc32.h"
#include "scene/SceneRecord.h"

#include <algorithm>
#include <sstream>

namespace wfhost {

namespace {

// Climbs from the attribute through its parents: one compound that is not storable keeps
// everything below it out of the file, even children that are storable themselves.
bool storableAll(const Attribute& attribute) {
    for (const Attribute* up = &attribute; up != nullptr; up = up->parent) {
        if (!up->flags.storable) {
            return false;
        }
    }
    return true;
}

// A connection into an enclosing plug counts as well as one into the plug itself, so when a whole
// compound is driven, none of its children is stored as a value.
bool isDestination(const Node& node, const PlugPath& path) {
    for (const auto& connection : node.incoming) {
        if (isAncestorOrSelf(connection->destinationPath, path)) {
            return true;
        }
    }
    return false;
}

// The empty braces set the indices to zero, not to the -1 that StoredPlug declares, so the loop
// has to overwrite each of them. It runs to the size of the stored array, and path.indices must
// hold at least that many entries.
StoredPlug storedPlug(const Node& node, const PlugPath& path) {
    StoredPlug plug{node.name(), path.attribute->longName, {}};
    for (std::size_t i = 0; i < plug.indices.size(); ++i) {
        plug.indices[i] = path.indices[i];
    }
    return plug;
}

// The value of one leaf plug, or false when it is not stored: not storable, fed by a connection, a message,
// or (outside arrays, where an element's existence counts) at its default. A data value without a binary
// form is not stored either, and named in `unwritable`.
bool storedValue(const Node& node, const PlugPath& path, const Slot& slot, StoredValue& stored,
                 std::string& unwritable) {
    const Attribute& attribute = *path.attribute;
    if (!storableAll(attribute) || attribute.kind == AttributeKind::Message ||
        attribute.kind == AttributeKind::Compound || isDestination(node, path)) {
        return false;
    }
    const DataValue& value = slot.value;
    const DataValue& initial = attribute.defaultValue;
    const bool inArray = attribute.arrayDepth > 0;
    stored.plug = storedPlug(node, path);
    // A matrix can be declared as a matrix attribute or as typed data; both take the same stored
    // form.
    const bool matrix = attribute.kind == AttributeKind::Matrix ||
                        (attribute.kind == AttributeKind::Typed && attribute.dataType == MFnData::kMatrix);
    if (matrix) {
        stored.kind = StoredValue::Kind::Matrix;
        // A value without a matrix counts as identity, and so does the default. Outside an array,
        // an unset matrix with an unset default therefore compares equal and is left out.
        stored.matrix = value.matrixOrIdentity();
        return inArray || stored.matrix != initial.matrixOrIdentity();
    }
    if (attribute.kind == AttributeKind::Typed && attribute.dataType == MFnData::kString) {
        stored.kind = StoredValue::Kind::Text;
        stored.text = value.text.str();
        return inArray || value.text != initial.text;
    }
    if (attribute.kind == AttributeKind::Typed) {
        stored.kind = StoredValue::Kind::Data;
        if (value.data == initial.data) {
            return false;
        }
        if (!writeDataBinary(value.data, stored.text, stored.bytes)) {
            // Collecting goes on after this failure, so with several such values the name of the
            // last one is what the caller reports.
            unwritable = plugName(node, path);
            return false;
        }
        return true;
    }
    // Every kind not handled above is held as one double.
    stored.kind = StoredValue::Kind::Number;
    stored.number = value.number;
    return inArray || value.number != initial.number;
}

// Walks the attribute tree and the slot tree in step and appends each leaf worth storing. An array
// compound with elements 2 and 5 and a child x yields the plugs [2].x and [5].x; gaps between the
// indices produce nothing.
void collectValues(const Node& node, const Attribute& attribute, const Slot& slot, const PlugPath& path,
                   std::vector<StoredValue>& values, std::string& unwritable) {
    // A negative own index means that the path names the array as a whole. The call for an element
    // passes the same attribute with its index filled in, so it gets past this test and goes on to
    // the children or the leaf.
    if (attribute.flags.array && ownIndex(path) < 0) {
        for (const auto& [index, element] : slot.elements) {
            collectValues(node, attribute, *element, elementPath(path, index), values, unwritable);
        }
        return;
    }
    if (!attribute.children.empty()) {
        for (std::size_t i = 0; i < attribute.children.size(); ++i) {
            const Attribute& child = *attribute.children[i];
            // The same position is used for both trees, so slot.children must be laid out in the
            // order of attribute.children.
            collectValues(node, child, slot.children[i], childPath(path, child), values, unwritable);
        }
        return;
    }
    StoredValue stored;
    if (storedValue(node, path, slot, stored, unwritable)) {
        values.push_back(std::move(stored));
    }
}

// Adds a node after its DAG parent, whatever the scene order. If a child is listed first, its call
// adds the parent and then the child, and the parent's own turn later ends at the search above the
// recursion.
void addNode(Node& node, std::vector<const Node*>& written, SceneRecord& record) {
    if (std::find(written.begin(), written.end(), &node) != written.end()) {
        return;
    }
    if (node.dagParent != nullptr) {
        addNode(*node.dagParent, written, record);
    }
    written.push_back(&node);
    StoredNode stored{node.nodeClass().typeName,
                      node.name(),
                      node.dagParent != nullptr ? node.dagParent->name() : std::string(),
                      {}};
    // Only a numeric default is carried for an added attribute. MFileIO::saveAs turns away a scene
    // whose added attributes have no saved form before it comes here.
    for (const Attribute* attribute : node.nodeClass().dynamicAttributes()) {
        stored.attributes.push_back(
            {attribute->longName, attribute->shortName, attribute->defaultValue.number});
    }
    record.nodes.push_back(std::move(stored));
}

SceneRecord recordOf(HostState& host, std::string& unwritable) {
    SceneRecord record;
    for (const auto& plugin : host.plugins.loaded()) {
        const auto& nodes = host.scene.nodes();
        // A plug-in is listed only if some node's class comes from it, so a loaded but unused
        // plug-in does not become a requirement of the file.
        if (std::any_of(nodes.begin(), nodes.end(),
                        [&](const auto& node) { return node->nodeClass().plugin == plugin.get(); })) {
            record.plugins.push_back({plugin->name, plugin->path});
        }
    }
    record.uiUnits = {MDistance::uiUnit(), MAngle::uiUnit(), MTime::uiUnit()};
    // Ticks do not depend on the UI time unit, so the stored time stays the same whichever unit is
    // recorded beside it.
    record.currentTimeTicks = host.scene.currentTime().ticks();
    std::vector<const Node*> written;
    for (const auto& node : host.scene.nodes()) {
        if (!host.scene.isDefaultNode(*node)) {
            addNode(*node, written, record);
        }
    }
    // Unlike the node list above, this pass includes the default nodes: they are not recorded as
    // nodes, but their changed values are kept.
    for (const auto& node : host.scene.nodes()) {
        for (const Attribute* attribute : node->nodeClass().topLevel()) {
            const PlugPath path = attributePath(*attribute);
            if (const Slot* slot = findSlot(node->slots(), node->nodeClass(), path, false)) {
                collectValues(*node, *attribute, *slot, path, record.values, unwritable);
            }
        }
    }
    for (const auto& node : host.scene.nodes()) {
        for (const Alias& alias : node->aliases) {
            record.aliases.emplace_back(alias.name, storedPlug(*node, alias.plug));
        }
    }
    for (const auto& connection : host.scene.connections()) {
        record.connections.emplace_back(storedPlug(*connection->source, connection->sourcePath),
                                        storedPlug(*connection->destination, connection->destinationPath));
    }
    return record;
}

} // namespace

MStatus writeBinaryScene(const std::string& path) {
    std::string unwritable;
    const SceneRecord record = recordOf(HostState::get(), unwritable);
    if (!unwritable.empty()) {
        MGlobal::displayError(MString("Cannot save the scene file \"") + path.c_str() + "\": the value of '" +
                              unwritable.c_str() + "' has no binary form.");
        return MS::kFailure;
    }
    std::ostringstream body;
    BinaryWriter bodyWriter(body);
    writeRecord(record, bodyWriter);
    // The body is finished in its own buffer because its length has to be written in front of it.
    const std::string bytes = body.str();
    std::ostringstream file;
    BinaryWriter out(file);
    // Four bytes leave out the zero that ends the string constant.
    file.write(kBinarySceneMagic, 4);
    out.uint32(kBinarySceneVersion);
    out.int64(static_cast<std::int64_t>(bytes.size()));
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The checksum covers the body alone, not the magic, version or length before it.
    out.uint32(crc32(bytes));
    std::string error;
    if (!writeFileAtomically(path, file.str(), error)) {
        MGlobal::displayError(MString("Cannot save the scene file \"") + path.c_str() +
                              "\": " + error.c_str());
        return MS::kFailure;
    }
    return MS::kSuccess;
}

} // namespace wfhost
