/*
 * Spreads a change through the graph by marking plugs dirty in the normal blocks, leaving the
 * values to be worked out at the next read. dirtyPlug and propagateChange call each other: the
 * first marks slots and goes on only if one of them was clean, the second finds the dependents and
 * dirties them. That test ends the walk on cycles and spares a second visit to dependents reached
 * by several ways.
 */
#include "eval/Dirty.h"

#include <maya/MPlug.h>
#include <maya/MPlugArray.h>

#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"

#include <memory>

namespace wfhost {

namespace {

void dirtyAffected(Node& node, const PlugPath& path, const Attribute& changed) {
    for (const Attribute* affected : node.nodeClass().affected(changed)) {
        dirtyPlug(node, affectedPath(path, *affected));
    }
    // A change to a compound is a change to its children, so what they affect is dirtied as well.
    for (const auto& child : changed.children) {
        dirtyAffected(node, path, *child);
    }
}

void callSetDependentsDirty(Node& node, const PlugPath& path) {
    if (node.user() == nullptr || node.nodeClass().builtIn) {
        return;
    }
    MPlugArray affected;
    const MPlug plug(std::static_pointer_cast<Node>(node.shared_from_this()), path);
    node.user()->setDependentsDirty(plug, affected);
    for (unsigned i = 0; i < affected.length(); ++i) {
        const MPlug& extra = affected[i];
        // The callback can add dirty plugs of its own node only; plugs of other nodes are ignored.
        if (extra.hostNode() == &node) {
            dirtyPlug(node, extra.path());
        }
    }
}

} // namespace

void dirtyPlug(Node& node, const PlugPath& path) {
    bool changed = false;
    forEachSlot(node.slots(), node.nodeClass(), path, [&](Slot& slot) {
        if (!slot.dirty) {
            slot.setDirtyTree(true);
            changed = true;
        }
    });
    if (changed) {
        propagateChange(node, path);
    }
}

void propagateChange(Node& node, const PlugPath& path) {
    // Keep the node alive while its dependents are visited: a callback may delete nodes.
    const auto keep = node.shared_from_this();
    callSetDependentsDirty(node, path);
    dirtyAffected(node, path, *path.attribute);
    // A changed child also changes the compounds around it, so what they affect is dirtied too.
    for (const Attribute* up = path.attribute->parent; up != nullptr; up = up->parent) {
        for (const Attribute* affected : node.nodeClass().affected(*up)) {
            dirtyPlug(node, affectedPath(path, *affected));
        }
    }
    // Loops over a copy, because the calls below can reach callbacks that change the node's
    // connections.
    const auto outgoing = node.outgoing;
    for (const auto& connection : outgoing) {
        if (isAncestorOrSelf(connection->sourcePath, path) && !(connection->sourcePath == path)) {
            // A connection from a plug above: only the matching plug below its destination changes.
            const auto mapped = mapBelow(connection->sourcePath, path, connection->destinationPath);
            // If a compound is connected whole, a change of its second child dirties the second
            // child at the other end; with no matching plug, the whole destination is dirtied.
            dirtyPlug(*connection->destination, mapped ? *mapped : connection->destinationPath);
        } else if (isAncestorOrSelf(path, connection->sourcePath)) {
            dirtyPlug(*connection->destination, connection->destinationPath);
        }
    }
    const BaseAttributes& base = BaseAttributes::get();
    if (path.attribute == base.worldMatrix.get()) {
        const auto children = node.dagChildren;
        for (Node* child : children) {
            dirtyPlug(*child, elementPath(attributePath(*base.parentMatrix), 0));
        }
    }
}

} // namespace wfhost
