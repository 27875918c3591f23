/*
 * Moves from a plug to its elements, children, parent and connections. A plug is a shared node
 * pointer plus an attribute path with an index for each array level, so moving means building a
 * new path on the same node. Element queries look at the node's normal slots, while connection
 * queries scan the node's incoming and outgoing lists. A step that cannot be made gives a null
 * plug, zero or false and sets a failure status.
 */
#include <maya/MPlug.h>

#include <maya/MIntArray.h>
#include <maya/MPlugArray.h>

#include "HostState.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "graph/ValueAccess.h"
#include "plugs/PlugAccess.h"
#include "values/StatusOut.h"

#include <algorithm>
#include <limits>
#include <set>

using wfhost::Attribute;
using wfhost::Node;
using wfhost::PlugPath;
using wfhost::setStatus;
using wfhost::Slot;

namespace {

// Looks the slot up without making it, so a query does not add elements to the array. Null for a
// null plug or when no slot is there yet.
wfhost::Slot* normalSlot(const MPlug& plug) {
    Node* node = plug.hostNode();
    if (node == nullptr) {
        return nullptr;
    }
    return wfhost::findSlot(node->slots(), node->nodeClass(), plug.path(), false);
}

// The logical indices of an array plug's elements that have a connection on them or below them.
std::set<unsigned> connectedIndices(const MPlug& plug) {
    // A set, so an element with several connections counts once and the indices come out
    // ascending: connections on a[5], a[2].x and a[2].y give 2 and 5.
    std::set<unsigned> indices;
    const Node* node = plug.hostNode();
    const PlugPath& path = plug.path();
    // The plug must be an array: with an arrayDepth of 0 this unsigned subtraction would wrap
    // round and index far outside the path.
    const unsigned level = path.attribute->arrayDepth - 1;
    auto note = [&](const PlugPath& connected) {
        if (wfhost::isAncestorOrSelf(path, connected) && connected.indices[level] >= 0 &&
            (connected.attribute != path.attribute || wfhost::isElementPlug(connected))) {
            indices.insert(static_cast<unsigned>(connected.indices[level]));
        }
    };
    for (const auto& connection : node->incoming) {
        note(connection->destinationPath);
    }
    for (const auto& connection : node->outgoing) {
        note(connection->sourcePath);
    }
    return indices;
}

} // namespace

MPlug::MPlug(const MObject& node, const MObject& attribute) {
    auto hostNode = wfhost::sharedAs<Node>(node);
    const auto* hostAttribute = wfhost::objectAs<Attribute>(attribute);
    // An attribute that does not belong to the node's class leaves both members unset, so the
    // result is a null plug and later calls report failure.
    if (hostNode && hostAttribute != nullptr && hostNode->nodeClass().contains(*hostAttribute)) {
        node_ = std::move(hostNode);
        path_ = wfhost::attributePath(*hostAttribute);
    }
}

MPlug::MPlug(std::shared_ptr<Node> node, const PlugPath& path) : node_(std::move(node)), path_(path) {}

bool MPlug::isNull(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return node_ == nullptr || path_.attribute == nullptr;
}

MObject MPlug::node(MStatus* status) const {
    setStatus(status, node_ ? MS::kSuccess : MS::kFailure);
    return node_ ? MObject(node_) : MObject();
}

MObject MPlug::attribute(MStatus* status) const {
    setStatus(status, path_.attribute ? MS::kSuccess : MS::kFailure);
    return path_.attribute ? wfhost::handleOf(*path_.attribute) : MObject();
}

MString MPlug::name(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    return isNull() ? MString() : MString(wfhost::plugName(*node_, path_, true));
}

MString MPlug::partialName(bool includeNodeName, bool, bool, bool useAlias, bool, bool useLongNames,
                           MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    if (isNull()) {
        return MString();
    }
    std::string name = wfhost::attributePathName(path_, useLongNames);
    if (useAlias) {
        // An alias belongs to one exact path, so an alias on a[1] does not rename a[2] or a[1].x.
        // It replaces the whole attribute path, not just its last part.
        for (const auto& alias : node_->aliases) {
            if (alias.plug == path_) {
                name = alias.name;
            }
        }
    }
    return MString(includeNodeName ? node_->name() + "." + name : name);
}

bool MPlug::isArray(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    return !isNull() && wfhost::isArrayPlug(path_);
}

bool MPlug::isElement(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    return !isNull() && wfhost::isElementPlug(path_);
}

bool MPlug::isCompound(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    // An array of compounds is not itself compound here. An element has to be picked first, and
    // only then do numChildren and child work.
    return !isNull() && path_.attribute->isCompound() && !wfhost::isArrayPlug(path_);
}

bool MPlug::isChild(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    // Asks about the attribute, not the path, so an element of an array that sits inside a
    // compound is a child too.
    return !isNull() && path_.attribute->parent != nullptr;
}

unsigned MPlug::logicalIndex(MStatus* status) const {
    const bool element = isElement();
    setStatus(status, element ? MS::kSuccess : MS::kFailure);
    return element ? static_cast<unsigned>(wfhost::ownIndex(path_)) : 0;
}

MPlug MPlug::elementByLogicalIndex(unsigned logicalIndex, MStatus* status) const {
    // Path indices are signed ints in which a negative value means that no element is chosen, so
    // larger unsigned indices cannot be stored.
    if (!isArray() || logicalIndex > static_cast<unsigned>(std::numeric_limits<int>::max())) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    MPlug element(node_, wfhost::elementPath(path_, logicalIndex));
    // Called for its effect: the last argument has the missing element made, so numElements and
    // elementByPhysicalIndex see it afterwards. Asking an empty array for element 7 leaves it with
    // one element, not eight.
    wfhost::findSlot(node_->slots(), node_->nodeClass(), element.path_, true);
    setStatus(status, MS::kSuccess);
    return element;
}

MPlug MPlug::elementByPhysicalIndex(unsigned physicalIndex, MStatus* status) const {
    // A physical index is a position among the elements that exist, and the key found there is the
    // logical index. With elements 3 and 8 stored in that order, physical index 1 is logical index
    // 8.
    const Slot* slot = isArray() ? normalSlot(*this) : nullptr;
    if (slot == nullptr || physicalIndex >= slot->elements.size()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    setStatus(status, MS::kSuccess);
    return MPlug(node_, wfhost::elementPath(path_, std::next(slot->elements.begin(), physicalIndex)->first));
}

unsigned MPlug::numElements(MStatus* status) const {
    const Slot* slot = isArray() ? normalSlot(*this) : nullptr;
    setStatus(status, slot != nullptr ? MS::kSuccess : MS::kFailure);
    return slot != nullptr ? static_cast<unsigned>(slot->elements.size()) : 0;
}

unsigned MPlug::evaluateNumElements(MStatus* status) const {
    if (!isArray()) {
        setStatus(status, MS::kFailure);
        return 0;
    }
    // Only the evaluation matters here, since a compute may add elements, so the callback ignores
    // the slot. The normal context is used because numElements counts in the node's normal slots.
    wfhost::readPlug(*this, MDGContext::fsNormal, [](const Slot&) {});
    return numElements(status);
}

int MPlug::getExistingArrayAttributeIndices(MIntArray& indices, MStatus* status) const {
    // Cleared before the check, so a failed call returns 0 and leaves no indices from an earlier
    // call.
    indices.clear();
    const Slot* slot = isArray() ? normalSlot(*this) : nullptr;
    setStatus(status, slot != nullptr ? MS::kSuccess : MS::kFailure);
    if (slot != nullptr) {
        for (const auto& entry : slot->elements) {
            indices.append(static_cast<int>(entry.first));
        }
    }
    return static_cast<int>(indices.length());
}

unsigned MPlug::numConnectedElements(MStatus* status) const {
    setStatus(status, isArray() ? MS::kSuccess : MS::kFailure);
    return isArray() ? static_cast<unsigned>(connectedIndices(*this).size()) : 0;
}

MPlug MPlug::connectionByPhysicalIndex(unsigned physicalIndex, MStatus* status) const {
    if (!isArray()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    // Counts through connected elements only. With connections at or below a[2] and a[5], index 1
    // gives a[5]: the element on this node, even if the connection is on one of its children, and
    // not the plug at the other end.
    const auto indices = connectedIndices(*this);
    if (physicalIndex >= indices.size()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    setStatus(status, MS::kSuccess);
    return MPlug(node_, wfhost::elementPath(path_, *std::next(indices.begin(), physicalIndex)));
}

unsigned MPlug::numChildren(MStatus* status) const {
    setStatus(status, isCompound() ? MS::kSuccess : MS::kFailure);
    return isCompound() ? static_cast<unsigned>(path_.attribute->children.size()) : 0;
}

MPlug MPlug::child(unsigned index, MStatus* status) const {
    if (!isCompound() || index >= path_.attribute->children.size()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    setStatus(status, MS::kSuccess);
    return MPlug(node_, wfhost::childPath(path_, *path_.attribute->children[index]));
}

MPlug MPlug::child(const MObject& attribute, MStatus* status) const {
    const auto* wanted = wfhost::objectAs<Attribute>(attribute);
    // The attribute must be a direct child of this compound, because indexInParent is a position
    // in its own parent's list and would pick an unrelated child here.
    if (wanted == nullptr || !isCompound() || wanted->parent != path_.attribute) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    return child(wanted->indexInParent, status);
}

MPlug MPlug::parent(MStatus* status) const {
    if (!isChild()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    PlugPath up = path_;
    // An element's path leads up to its array first, so it takes two steps to reach the compound:
    // a[2].b[3] goes to a[2].b and then to a[2].
    if (wfhost::isElementPlug(up)) {
        up = *wfhost::parentPath(up);
    }
    setStatus(status, MS::kSuccess);
    return MPlug(node_, *wfhost::parentPath(up));
}

MPlug MPlug::array(MStatus* status) const {
    if (!isElement()) {
        setStatus(status, MS::kFailure);
        return MPlug();
    }
    setStatus(status, MS::kSuccess);
    return MPlug(node_, *wfhost::parentPath(path_));
}

bool MPlug::isConnected(MStatus* status) const {
    // Both calls set the same status, since it depends only on whether the plug is null, so
    // stopping after the first loses nothing.
    return isDestination(status) || isSource(status);
}

bool MPlug::isDestination(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    // Only a connection on exactly this path counts. A connection into a[2] makes neither the
    // array a nor the child a[2].x a destination.
    return !isNull() &&
           std::any_of(node_->incoming.begin(), node_->incoming.end(),
                       [&](const auto& connection) { return connection->destinationPath == path_; });
}

bool MPlug::isSource(MStatus* status) const {
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    return !isNull() && std::any_of(node_->outgoing.begin(), node_->outgoing.end(),
                                    [&](const auto& connection) { return connection->sourcePath == path_; });
}

bool MPlug::connectedTo(MPlugArray& plugs, bool asDst, bool asSrc, MStatus* status) const {
    plugs.clear();
    setStatus(status, isNull() ? MS::kFailure : MS::kSuccess);
    if (isNull()) {
        return false;
    }
    auto plugOf = [](Node* node, const PlugPath& path) {
        // Connections hold plain node pointers, so shared ownership is taken from the node itself
        // and the returned plug can keep it alive.
        return MPlug(std::static_pointer_cast<Node>(node->shared_from_this()), path);
    };
    // The flags describe this plug's role: as a destination it reports the source feeding it, as a
    // source it reports every plug it feeds. With both set, sources come first.
    if (asDst) {
        for (const auto& connection : node_->incoming) {
            if (connection->destinationPath == path_) {
                plugs.append(plugOf(connection->source, connection->sourcePath));
            }
        }
    }
    if (asSrc) {
        for (const auto& connection : node_->outgoing) {
            if (connection->sourcePath == path_) {
                plugs.append(plugOf(connection->destination, connection->destinationPath));
            }
        }
    }
    return plugs.length() > 0;
}

bool MPlug::operator==(const MPlug& other) const {
    return node_ == other.node_ && path_ == other.path_;
}

bool MPlug::operator==(const MObject& attribute) const {
    // Compares the attribute alone, so a[1] and a[2] both match a, on whichever node. The null
    // check keeps a null plug from matching an object that is not an attribute.
    return path_.attribute != nullptr && wfhost::objectAs<Attribute>(attribute) == path_.attribute;
}
