/*
 * Gives function-set access to one DAG node held in object_, which setObject and create accept
 * only if its class belongs to the DAG. Path and name queries go through a fresh MDagPath made
 * from object_, parent queries read the node's dagParent link directly, and creating or
 * reparenting is handed to the scene.
 */
#include <maya/MFnDagNode.h>

#include "HostState.h"
#include "dag/DagQueries.h"
#include "graph/Node.h"
#include "values/StatusOut.h"

using wfhost::Node;
using wfhost::objectAs;
using wfhost::setStatus;

namespace {

Node* dagNode(const MObject& object) {
    auto* node = objectAs<Node>(object);
    return node != nullptr && node->nodeClass().isDag ? node : nullptr;
}

} // namespace

MFnDagNode::MFnDagNode(const MObject& node, MStatus* status) {
    setStatus(status, setObject(node));
}

MFnDagNode::MFnDagNode(const MDagPath& path, MStatus* status) {
    // An invalid path yields a null object, which setObject then refuses.
    setStatus(status, setObject(path.node()));
}

MStatus MFnDagNode::setObject(const MObject& object) {
    if (dagNode(object) == nullptr) {
        // The former object is dropped on failure, so later calls fail instead of acting on a node
        // the caller meant to replace.
        object_ = MObject();
        return MS::kInvalidParameter;
    }
    object_ = object;
    return MS::kSuccess;
}

MObject MFnDagNode::create(const MString& typeName, const MObject& parent, MStatus* status) {
    // A null parent is allowed and passed on as no parent; a parent that is set but is not a DAG
    // node is refused before anything is created.
    Node* parentNode = parent.isNull() ? nullptr : dagNode(parent);
    if (!parent.isNull() && parentNode == nullptr) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    MStatus created;
    const auto node = wfhost::HostState::get().scene.createNode(typeName.str(), "", parentNode, &created);
    // Whether the type belongs to the DAG is checked on the finished node, so a node of another
    // kind has to be taken out of the scene again.
    if (!node || !node->nodeClass().isDag) {
        if (node) {
            wfhost::HostState::get().scene.remove(*node);
        }
        // A node of the wrong kind reports an invalid parameter; when no node was made, the
        // scene's own status is passed on.
        setStatus(status, node ? MStatus(MS::kInvalidParameter) : created);
        object_ = MObject();
        return MObject();
    }
    object_ = MObject(node);
    setStatus(status, MS::kSuccess);
    return object_;
}

MStatus MFnDagNode::getPath(MDagPath& path) const {
    return MDagPath::getAPathTo(object_, path);
}

// The array is emptied first and ends with one path or none, because a node has at most one
// parent.
MStatus MFnDagNode::getAllPaths(MDagPathArray& paths) const {
    paths.clear();
    MDagPath path;
    const MStatus status = getPath(path);
    if (status) {
        paths.append(path);
    }
    return status;
}

MDagPath MFnDagNode::dagPath(MStatus* status) const {
    MDagPath path;
    setStatus(status, getPath(path));
    return path;
}

MString MFnDagNode::fullPathName(MStatus* status) const {
    // The status tells whether a path was found; without one the name is empty.
    return dagPath(status).fullPathName();
}

MString MFnDagNode::partialPathName(MStatus* status) const {
    return dagPath(status).partialPathName();
}

unsigned MFnDagNode::parentCount(MStatus* status) const {
    const Node* node = dagNode(object_);
    setStatus(status, node != nullptr ? MS::kSuccess : MS::kFailure);
    return node != nullptr && node->dagParent != nullptr ? 1u : 0u;
}

MObject MFnDagNode::parent(unsigned index, MStatus* status) const {
    const Node* node = dagNode(object_);
    // Index 0 is the only valid one, and only below a parent.
    if (node == nullptr || node->dagParent == nullptr || index != 0) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    setStatus(status, MS::kSuccess);
    return node->dagParent->handle();
}

unsigned MFnDagNode::childCount(MStatus* status) const {
    return dagPath(status).childCount();
}

MObject MFnDagNode::child(unsigned index, MStatus* status) const {
    // The status comes from the child lookup, which also fails for the empty path that dagPath
    // gives without a valid node.
    return dagPath().child(index, status);
}

// This moves the child under the node. Keeping existing parents would need a second parent link,
// so that request is refused; the unnamed position argument has no effect.
MStatus MFnDagNode::addChild(const MObject& child, unsigned, bool keepExistingParents) {
    Node* node = dagNode(object_);
    Node* childNode = dagNode(child);
    if (node == nullptr || childNode == nullptr || keepExistingParents) {
        return MS::kInvalidParameter;
    }
    return wfhost::HostState::get().scene.setParent(*childNode, node);
}

bool MFnDagNode::isIntermediateObject(MStatus* status) const {
    return findPlug("intermediateObject", true, status).asBool();
}

MBoundingBox MFnDagNode::boundingBox(MStatus* status) const {
    Node* node = dagNode(object_);
    setStatus(status, node != nullptr ? MS::kSuccess : MS::kFailure);
    return node != nullptr ? wfhost::objectBoundingBox(*node) : MBoundingBox();
}
