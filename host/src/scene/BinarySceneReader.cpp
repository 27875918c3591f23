/*
 * Loads a binary scene file into the host, replacing the current scene. The file's frame and
 * checksum are checked first, then its body is decoded into a record, and only then is the old
 * scene cleared and the new one built from the record. UI units and the current time are set last,
 * after the build has succeeded. A failure before the build leaves the old scene in place; one
 * during it leaves an empty scene.
 */
#include <wfhost/BinaryScene.h>
#include <wfhost/DataForms.h>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

#include "HostState.h"
#include "data/DataObject.h"
#include "graph/DynamicAttributes.h"
#include "graph/PlugPaths.h"
#include "graph/ValueAccess.h"
#include "scene/Crc32.h"
#include "scene/SceneRecord.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace wfhost {

namespace {

std::shared_ptr<Node> sharedNode(Node& node) {
    return std::static_pointer_cast<Node>(node.shared_from_this());
}

// The order is distance, angle, time. Both bounds are exclusive, as kInvalid and kLast are markers
// and not units. This has to pass before readBinaryScene casts the integers to the enums.
bool validUnits(const std::array<std::int32_t, 3>& units) {
    return units[0] > MDistance::kInvalid && units[0] < MDistance::kLast && units[1] > MAngle::kInvalid &&
           units[1] < MAngle::kLast && units[2] > MTime::kInvalid && units[2] < MTime::kLast;
}

MStatus refuse(const std::string& path, const std::string& reason) {
    MGlobal::displayError(MString("Cannot read the scene file \"") + path.c_str() + "\": " + reason.c_str());
    return MS::kFailure;
}

// The body of a binary scene file, checked against its header and its CRC.
bool readBody(const std::string& path, std::string& body, std::string& reason) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        reason = "it cannot be opened";
        return false;
    }
    // The whole file is taken into memory, so the length can be compared with what is really there
    // before anything is cut out of it.
    std::ostringstream content;
    content << file.rdbuf();
    std::istringstream in(content.str());
    BinaryReader reader(in);
    char magic[4] = {};
    in.read(magic, 4);
    if (in.gcount() != 4 || std::string(magic, 4) != kBinarySceneMagic) {
        reason = "it is not a binary scene";
        return false;
    }
    const std::uint32_t version = reader.uint32();
    const std::int64_t length = reader.int64();
    if (reader.failed() || version != kBinarySceneVersion) {
        reason = "its format version is not " + std::to_string(kBinarySceneVersion);
        return false;
    }
    const auto start = static_cast<std::size_t>(in.tellg());
    // The sign is tested first because a negative length would become a huge unsigned number.
    // After the header there must be exactly the body and 4 checksum bytes: a length of 100 needs
    // 104 bytes left.
    if (length < 0 || static_cast<std::size_t>(length) + 4 != content.str().size() - start) {
        reason = "it is cut short or has bytes past its end";
        return false;
    }
    body = content.str().substr(start, static_cast<std::size_t>(length));
    // The body was copied out of the string, not read from the stream, so the stream has to be
    // moved past it to reach the checksum.
    in.seekg(static_cast<std::streamoff>(start + body.size()));
    if (reader.uint32() != crc32(body)) {
        reason = "it is damaged (its checksum does not match)";
        return false;
    }
    return true;
}

// Builds the scene from a decoded record in the order its parts depend on each other: plug-ins
// supply node types, nodes supply plugs, and values, aliases and connections refer to those plugs
// by name. It stops at the first failure and leaves the partly built scene for the caller to
// clear.
class SceneBuilder {
public:
    explicit SceneBuilder(HostState& host) : host_(host) {}

    bool build(const SceneRecord& record, std::string& reason) {
        host_.scene.clear();
        for (const StoredPlugin& plugin : record.plugins) {
            std::string error;
            // A plug-in that is already loaded is kept as it is, whatever path the record gives.
            // Without a stored path the name is looked for on the search path.
            if (!host_.plugins.find(plugin.name) &&
                !host_.plugins.load(plugin.path.empty() ? plugin.name : plugin.path, error)) {
                reason = error;
                return false;
            }
        }
        for (const StoredNode& stored : record.nodes) {
            // The parent is looked up among the nodes made so far, so the record must list parents
            // before their children.
            Node* parent = stored.parent.empty() ? nullptr : host_.scene.find(stored.parent);
            MStatus status;
            const auto node = host_.scene.createNode(stored.type, stored.name, parent, &status);
            // A node that came out under another name is refused too, because the values, aliases
            // and connections below find their nodes by the stored name.
            if (!node || node->name() != stored.name || (!stored.parent.empty() && parent == nullptr)) {
                reason = "the node \"" + stored.name + "\" of type \"" + stored.type + "\" cannot be made";
                return false;
            }
            for (const StoredAttribute& attribute : stored.attributes) {
                // Dynamic attributes are made along with their node, so they exist by the time a
                // stored value or connection names them.
                if (!std::isfinite(attribute.defaultValue) ||
                    !addDynamicDouble(*node, attribute.longName, attribute.shortName,
                                      attribute.defaultValue)) {
                    reason =
                        "the attribute \"" + stored.name + "." + attribute.longName + "\" cannot be made";
                    return false;
                }
            }
        }
        for (const StoredValue& value : record.values) {
            if (!setValue(value, reason)) {
                return false;
            }
        }
        for (const auto& [alias, plug] : record.aliases) {
            Node* node = nullptr;
            PlugPath path;
            if (!resolve(plug, node, path, reason) ||
                !MFnDependencyNode(node->handle())
                     .setAlias(MString(alias), MString(), MPlug(sharedNode(*node), path))) {
                // The reason is still empty when both the node and the plug were found, which
                // means that setAlias itself refused.
                reason = reason.empty() ? "the alias \"" + alias + "\" cannot be made" : reason;
                return false;
            }
        }
        // Both ends are looked up by name, so this has to wait until every node is there,
        // whichever order the record lists them in.
        for (const auto& [source, destination] : record.connections) {
            Node* from = nullptr;
            Node* to = nullptr;
            PlugPath fromPath;
            PlugPath toPath;
            if (!resolve(source, from, fromPath, reason) || !resolve(destination, to, toPath, reason) ||
                !host_.scene.connect(*from, fromPath, *to, toPath)) {
                reason = reason.empty() ? "a connection cannot be made" : reason;
                return false;
            }
        }
        return true;
    }

private:
    bool resolve(const StoredPlug& plug, Node*& node, PlugPath& path, std::string& reason) {
        node = host_.scene.find(plug.node);
        const Attribute* attribute =
            node != nullptr ? node->nodeClass().findAttribute(plug.attribute) : nullptr;
        // Only the exact long name is accepted, even if the class's lookup finds the attribute
        // under another name.
        if (attribute == nullptr || attribute->longName != plug.attribute) {
            reason = "the plug \"" + plug.node + "." + plug.attribute + "\" does not exist";
            return false;
        }
        path = attributePath(*attribute);
        for (std::size_t level = 0; level < plug.indices.size(); ++level) {
            // Levels the attribute has may hold -1, for no element chosen, or an index. Levels
            // beyond its depth must be -1. At depth 1, indices 3 and -1 fit, while 3 and 0 are
            // refused.
            const bool used = level < attribute->arrayDepth;
            if (used ? plug.indices[level] < -1 : plug.indices[level] != -1) {
                reason = "the plug \"" + plug.node + "." + plug.attribute + "\" has indices that do not fit";
                return false;
            }
            path.indices[level] = plug.indices[level];
        }
        return true;
    }

    bool setValue(const StoredValue& value, std::string& reason) {
        Node* node = nullptr;
        PlugPath path;
        if (!resolve(value.plug, node, path, reason)) {
            return false;
        }
        // Only a path with its elements chosen, and not an array as a whole, can hold a value. The
        // element is made if it does not exist yet.
        Slot* slot = isSpecific(path) && !isArrayPlug(path)
                         ? findSlot(node->slots(), node->nodeClass(), path, true)
                         : nullptr;
        // Checked before store, where clampToLimits could turn an infinite or oversized number
        // into one that looks valid.
        if (value.kind == StoredValue::Kind::Number && slot != nullptr &&
            !numberFitsType(*path.attribute, givenNumber(*path.attribute, value.number))) {
            reason = "the value of \"" + value.plug.node + "." + value.plug.attribute +
                     "\" is not a finite number within its type's range";
            return false;
        }
        if (slot == nullptr || !store(*path.attribute, value, *slot)) {
            reason = reason.empty() ? "the value of \"" + value.plug.node + "." + value.plug.attribute +
                                          "\" does not fit"
                                    : reason;
            return false;
        }
        return true;
    }

    // A stored number in the terms a user gives it to setAttr: times from ticks to the UI unit.
    static double givenNumber(const Attribute& attribute, double stored) {
        // If the UI unit lasts 250 ticks, a stored 1000 becomes 4. This uses the unit in force
        // during the build, as the file's own units are set only afterwards.
        return attribute.unit == UnitKind::Time
                   ? stored / static_cast<double>(MTime::ticksPerUnit(MTime::uiUnit()))
                   : stored;
    }

    static bool kindFits(const Attribute& attribute, StoredValue::Kind kind) {
        const bool typed = attribute.kind == AttributeKind::Typed;
        // A matrix can be an attribute kind of its own or the data type of a typed attribute, and
        // both take the same stored form.
        const bool matrix =
            attribute.kind == AttributeKind::Matrix || (typed && attribute.dataType == MFnData::kMatrix);
        const bool text = typed && attribute.dataType == MFnData::kString;
        switch (kind) {
        case StoredValue::Kind::Number:
            // Compounds are refused because their numbers belong to their children, which are
            // stored as plugs of their own.
            return !typed && !matrix && attribute.kind != AttributeKind::Message &&
                   attribute.children.empty();
        case StoredValue::Kind::Text:
            return text;
        case StoredValue::Kind::Matrix:
            return matrix;
        case StoredValue::Kind::Data:
            // Whatever typed attributes remain once matrices and strings are taken out, so no
            // attribute fits two stored kinds.
            return typed && !matrix && !text;
        }
        return false;
    }

    static bool store(const Attribute& attribute, const StoredValue& value, Slot& slot) {
        if (!kindFits(attribute, value.kind)) {
            return false;
        }
        switch (value.kind) {
        case StoredValue::Kind::Number:
            // Loaded numbers are held within the limits just as a user's set is, so a stored 25
            // under a hard maximum of 10 loads as 10.
            writeNumber(slot.value, attribute,
                        clampToLimits(attribute, givenNumber(attribute, value.number)));
            return true;
        case StoredValue::Kind::Text:
            slot.value.text = MString(value.text);
            return true;
        case StoredValue::Kind::Matrix:
            slot.value.setMatrix(value.matrix);
            return true;
        case StoredValue::Kind::Data:
            break;
        }
        std::string ignored;
        const MObject data = readDataBinary(value.text, value.bytes, ignored);
        const auto* read = objectAs<DataObject>(data);
        // Data that could not be decoded and data of a type the attribute does not take both end
        // here, before the slot is changed. The decoder's message is dropped, as setValue gives
        // one naming the plug.
        if (read == nullptr || !read->fits(attribute)) {
            return false;
        }
        slot.value.data = data;
        return true;
    }

    HostState& host_;
};

} // namespace

bool isBinaryScene(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    // The count is tested too, so a file that is missing or shorter than four bytes gives false.
    // Matching says nothing about the version or the checksum.
    return file.gcount() == 4 && std::string(magic, 4) == kBinarySceneMagic;
}

bool isBinarySceneName(const std::string& path) {
    // Goes by the name alone, so it also works for a file that does not exist yet. The match is
    // case-sensitive.
    return path.ends_with(".wfb");
}

MStatus readBinaryScene(const std::string& path) {
    std::string body;
    std::string reason;
    if (!readBody(path, body, reason)) {
        return refuse(path, reason);
    }
    std::istringstream in(body);
    BinaryReader reader(in);
    SceneRecord record;
    if (!readRecord(reader, record) || !validUnits(record.uiUnits)) {
        return refuse(path, "its content is malformed");
    }
    HostState& host = HostState::get();
    SceneBuilder builder(host);
    if (!builder.build(record, reason)) {
        // Drops the nodes made before the failure. Plug-ins loaded for this scene stay loaded.
        host.scene.clear();
        return refuse(path, reason);
    }
    MDistance::setUIUnit(static_cast<MDistance::Unit>(record.uiUnits[0]));
    MAngle::setUIUnit(static_cast<MAngle::Unit>(record.uiUnits[1]));
    MTime::setUIUnit(static_cast<MTime::Unit>(record.uiUnits[2]));
    // The time is stored in ticks, so it means the same moment whichever UI unit was just set.
    host.scene.setCurrentTime(MTime::fromTicks(record.currentTimeTicks));
    return MS::kSuccess;
}

} // namespace wfhost
