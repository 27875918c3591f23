/*
 * Holds the scene's nodes and makes each change to them, their DAG links and their connections.
 * Both ends of a link are updated together: parent and child point to each other, and one
 * Connection object sits in the lists of its source and its destination. Breaking a connection
 * dirties the destination and may delete a node that cannot exist without connections, which can
 * spread to further nodes. Objects of deleted nodes are collected in deleted_ instead of being
 * destroyed on the spot.
 */
#include "graph/Scene.h"

#include "eval/Dirty.h"
#include "graph/Compatibility.h"
#include "graph/PlugPaths.h"
#include "graph/TypeRegistry.h"
#include "values/StatusOut.h"

#include <algorithm>
#include <cctype>

namespace wfhost {

bool Scene::isValidName(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name.front()))) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        // The cast is needed because the character functions are undefined for negative char
        // values.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ':';
    });
}

// A free name is returned unchanged. Otherwise trailing digits are dropped and counting starts at
// 1, so a taken cloth12 becomes cloth1, or cloth2 if that is taken too.
std::string Scene::uniqueName(const std::string& wanted) const {
    if (find(wanted) == nullptr) {
        return wanted;
    }
    std::string base = wanted;
    while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back()))) {
        base.pop_back();
    }
    for (unsigned number = 1;; ++number) {
        std::string candidate = base + std::to_string(number);
        if (find(candidate) == nullptr) {
            return candidate;
        }
    }
}

// Names are unique because createNode and rename pass them through uniqueName, so the first match
// is the one. The pointer does not own the node.
Node* Scene::find(const std::string& name) const {
    for (const auto& node : nodes_) {
        if (node->name() == name) {
            return node.get();
        }
    }
    return nullptr;
}

std::shared_ptr<Node> Scene::createNode(const std::string& typeName, const std::string& name, Node* parent,
                                        MStatus* status) {
    // Set at the start so that the early returns below already report a bad parameter.
    setStatus(status, MS::kInvalidParameter);
    const auto nodeClass = types_.findNode(typeName);
    if (!nodeClass || (!name.empty() && !isValidName(name))) {
        return nullptr;
    }
    // A parent is accepted only between DAG types, and it must itself be a transform.
    if (parent != nullptr && (!nodeClass->isDag || !parent->nodeClass().isDag ||
                              parent->nodeClass().kind != MPxNode::kTransformNode)) {
        return nullptr;
    }
    if (nodeClass->isDag && nodeClass->kind != MPxNode::kTransformNode && parent == nullptr) {
        // "clothShape" gets the parent "cloth1"; other types a "transform1".
        std::string base = typeName.size() > 5 && typeName.ends_with("Shape")
                               ? typeName.substr(0, typeName.size() - 5)
                               : std::string("transform");
        const auto transform = createNode("transform", uniqueName(base + "1"), nullptr, status);
        if (!transform) {
            return nullptr;
        }
        parent = transform.get();
    }
    // The requested name is a wish: the node may come out numbered, so callers should read the
    // name back from it.
    auto node = std::make_shared<Node>(nodeClass, uniqueName(name.empty() ? typeName + "1" : name));
    // The node joins the scene and its parent before construct runs, so its postConstructor can
    // already find it there. If construct fails, remove takes both links back.
    nodes_.push_back(node);
    if (parent != nullptr) {
        node->dagParent = parent;
        parent->dagChildren.push_back(node.get());
    }
    if (!node->construct()) {
        remove(*node);
        setStatus(status, MS::kFailure);
        return nullptr;
    }
    // Only the first time node is remembered; later ones are ordinary nodes.
    if (typeName == "time" && timeNode_ == nullptr) {
        timeNode_ = node.get();
    }
    setStatus(status, MS::kSuccess);
    return node;
}

MStatus Scene::rename(Node& node, const std::string& name) {
    if (!isValidName(name) || isDefaultNode(node)) {
        return MS::kInvalidParameter;
    }
    // Without this test uniqueName would find the node itself and turn a rename from a to a into
    // a1.
    if (node.name() != name) {
        node.setName(uniqueName(name));
    }
    return MS::kSuccess;
}

MStatus Scene::setParent(Node& child, Node* parent) {
    if (!child.nodeClass().isDag ||
        (parent != nullptr &&
         (!parent->nodeClass().isDag || parent->nodeClass().kind != MPxNode::kTransformNode))) {
        return MS::kInvalidParameter;
    }
    // Walks up from the new parent and refuses when it meets the child, which would close a loop.
    // This also covers a node made its own parent.
    for (Node* up = parent; up != nullptr; up = up->dagParent) {
        if (up == &child) {
            return MS::kInvalidParameter;
        }
    }
    if (child.dagParent != nullptr) {
        std::erase(child.dagParent->dagChildren, &child);
    }
    child.dagParent = parent;
    if (parent != nullptr) {
        parent->dagChildren.push_back(&child);
    }
    // The parent matrix depends on the chain above, which has just changed. Each DAG type must
    // therefore have an attribute of this name.
    dirtyPlug(child, attributePath(*child.nodeClass().findAttribute("parentMatrix")));
    return MS::kSuccess;
}

MStatus Scene::remove(Node& node) {
    if (!node.alive() || isDefaultNode(node)) {
        return MS::kFailure;
    }
    // Holds the node until the end, since erasing it from nodes_ may drop the last other
    // reference.
    const auto keep = node.shared_from_this();
    // Comes before the cascade: once the node is no longer alive, a nested remove or
    // deleteIfOrphaned that reaches it again does nothing.
    deleted_.push_back(node.markDeleted());
    // A copy, because each child takes itself out of node.dagChildren as it is removed.
    const auto children = node.dagChildren;
    for (Node* child : children) {
        remove(*child);
    }
    if (node.dagParent != nullptr) {
        std::erase(node.dagParent->dagChildren, &node);
        node.dagParent = nullptr;
    }
    // The neighbours are noted before the connections go, as the lists are empty afterwards.
    std::vector<Node*> touched;
    for (const auto& connection : node.incoming) {
        touched.push_back(connection->source);
    }
    for (const auto& connection : node.outgoing) {
        touched.push_back(connection->destination);
    }
    const auto incoming = node.incoming;
    const auto outgoing = node.outgoing;
    for (const auto& connection : incoming) {
        detach(connection);
    }
    for (const auto& connection : outgoing) {
        detach(connection);
        // The destination has lost its source, so its value must be worked out again. Incoming
        // connections need no such step, as their destination is the node being removed.
        dirtyPlug(*connection->destination, connection->destinationPath);
    }
    std::erase_if(nodes_, [&](const auto& held) { return held.get() == &node; });
    for (Node* other : touched) {
        if (other != &node) {
            deleteIfOrphaned(*other);
        }
    }
    return MS::kSuccess;
}

void Scene::clear() {
    const auto all = nodes_;
    // The nodes leave the scene at once, and the copy keeps them until the end. Links are simply
    // emptied, with no dirtying or orphan checks, as everything goes.
    nodes_.clear();
    for (const auto& node : all) {
        deleted_.push_back(node->markDeleted());
        node->incoming.clear();
        node->outgoing.clear();
        node->dagChildren.clear();
        node->dagParent = nullptr;
    }
    flushDeleted();
    // Must be reset before createNode, which remembers a time node only while this is null.
    timeNode_ = nullptr;
    currentTime_ = MTime(1.0, MTime::uiUnit());
    createNode("time", "time1", nullptr);
}

MStatus Scene::connect(Node& source, const PlugPath& sourcePath, Node& destination,
                       const PlugPath& destinationPath) {
    const Attribute& from = *sourcePath.attribute;
    const Attribute& to = *destinationPath.attribute;
    if (!source.alive() || !destination.alive() || !isSpecific(sourcePath) || !isSpecific(destinationPath) ||
        !from.flags.readable || !from.flags.connectable || !to.flags.writable || !to.flags.connectable ||
        (&source == &destination && areRelated(sourcePath, destinationPath)) ||
        !source.nodeClass().contains(from) || !destination.nodeClass().contains(to) ||
        !canConnect(from, isArrayPlug(sourcePath), to, isArrayPlug(destinationPath))) {
        return MS::kInvalidParameter;
    }
    // A destination takes one source, counting plugs above and below it: with a.x connected, a is
    // refused as well, and the other way round.
    for (const auto& existing : destination.incoming) {
        if (areRelated(existing->destinationPath, destinationPath)) {
            return MS::kFailure;
        }
    }
    // Creates the array elements on both paths, so that they exist as soon as they are connected.
    findSlot(source.slots(), source.nodeClass(), sourcePath, true);
    findSlot(destination.slots(), destination.nodeClass(), destinationPath, true);
    auto connection = std::make_shared<Connection>(
        Connection{&source, sourcePath, &destination, destinationPath, ++serial_});
    source.outgoing.push_back(connection);
    destination.incoming.push_back(connection);
    dirtyPlug(destination, destinationPath);
    return MS::kSuccess;
}

MStatus Scene::disconnect(Node& source, const PlugPath& sourcePath, Node& destination,
                          const PlugPath& destinationPath) {
    // The match is exact on both paths; a connection between parent plugs is not found through a
    // child.
    const auto found =
        std::find_if(destination.incoming.begin(), destination.incoming.end(), [&](const auto& c) {
            return c->source == &source && c->sourcePath == sourcePath &&
                   c->destinationPath == destinationPath;
        });
    if (found == destination.incoming.end()) {
        return MS::kFailure;
    }
    // Keeps its own reference, because detach erases the entry that `found` points to.
    const auto connection = *found;
    detach(connection);
    dirtyPlug(destination, destinationPath);
    deleteIfOrphaned(destination);
    deleteIfOrphaned(source);
    return MS::kSuccess;
}

// Only unlinks. Dirtying the destination and checking for orphans are left to the callers.
void Scene::detach(const std::shared_ptr<Connection>& connection) {
    std::erase(connection->source->outgoing, connection);
    std::erase(connection->destination->incoming, connection);
}

// Either flag is enough: a node that needs an input goes when its last one is lost, even if it
// still has outputs.
void Scene::deleteIfOrphaned(Node& node) {
    if (node.alive() && ((!node.existWithoutInConnections && node.incoming.empty()) ||
                         (!node.existWithoutOutConnections && node.outgoing.empty()))) {
        remove(node);
    }
}

std::vector<std::shared_ptr<Connection>> Scene::connections() const {
    std::vector<std::shared_ptr<Connection>> all;
    for (const auto& node : nodes_) {
        // Each connection is in exactly one incoming list, so none is collected twice. Sorting by
        // serial restores the order of creation across nodes.
        all.insert(all.end(), node->incoming.begin(), node->incoming.end());
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a->serial < b->serial; });
    return all;
}

void Scene::setCurrentTime(const MTime& time) {
    currentTime_ = time;
    // The copy keeps the loop valid should dirtying lead to nodes being added or removed.
    const auto all = nodes_;
    for (const auto& node : all) {
        for (const Attribute* attribute : node->nodeClass().timeDriven()) {
            dirtyPlug(*node, attributePath(*attribute));
        }
    }
}

} // namespace wfhost
