/*
 * Keeps a DAG path as one shared pointer to its last node and derives everything above it from the
 * dagParent links. Since a node has a single parent, that pointer determines the whole path.
 * Queries check isValid first and give an empty or zero result when it fails, whereas
 * extendToShape, push and pop move the path by replacing the pointer, and do so only once the move
 * is known to succeed.
 */
#include <maya/MDagPath.h>

#include "dag/DagQueries.h"
#include "graph/Node.h"
#include "values/StatusOut.h"

using wfhost::Node;
using wfhost::setStatus;

namespace {

std::shared_ptr<Node> sharedNode(Node* node) {
    return node != nullptr ? std::static_pointer_cast<Node>(node->shared_from_this()) : nullptr;
}

} // namespace

MStatus MDagPath::getAPathTo(const MObject& node, MDagPath& path) {
    auto hostNode = wfhost::sharedAs<Node>(node);
    // A removed node can still be held by an MObject, hence the alive() test. On failure the
    // caller's path keeps its former node.
    if (!hostNode || !hostNode->nodeClass().isDag || !hostNode->alive()) {
        return MS::kInvalidParameter;
    }
    path.node_ = std::move(hostNode);
    return MS::kSuccess;
}

// The status reports that the question could be answered, so it is success even when the answer is
// false. Holding the pointer is not enough, as the node may have left the scene since.
bool MDagPath::isValid(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return node_ != nullptr && node_->alive();
}

MObject MDagPath::node(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? MObject(node_) : MObject();
}

// The search starts at the node itself, so a path that ends in a transform gives that transform,
// and one that ends in a shape gives the nearest transform above.
MObject MDagPath::transform(MStatus* status) const {
    Node* up = node_.get();
    while (up != nullptr && up->nodeClass().kind != MPxNode::kTransformNode) {
        up = up->dagParent;
    }
    setStatus(status, up != nullptr ? MS::kSuccess : MS::kInvalidParameter);
    return up != nullptr ? up->handle() : MObject();
}

// Counts the last node and all its ancestors: "|a|b|c" gives 3, and a path without a node gives 0.
unsigned MDagPath::length(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    unsigned count = 0;
    for (const Node* up = node_.get(); up != nullptr; up = up->dagParent) {
        ++count;
    }
    return count;
}

MFn::Type MDagPath::apiType(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? node_->apiType() : MFn::kInvalid;
}

bool MDagPath::hasFn(MFn::Type type, MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    if (!isValid() || node_->hasFn(type)) {
        return isValid();
    }
    // A path that ends in a transform answers for the shape below it as well.
    MDagPath shape = *this;
    // For a path already ending in a shape, extendToShape succeeds without moving, so the node
    // comparison rules out asking the same node twice.
    return shape.extendToShape() && shape.node_ != node_ && shape.node_->hasFn(type);
}

MString MDagPath::fullPathName(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? MString(wfhost::fullPathOf(*node_)) : MString();
}

MString MDagPath::partialPathName(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? MString(node_->name()) : MString();
}

MStatus MDagPath::extendToShape() {
    if (!isValid()) {
        return MS::kFailure;
    }
    if (node_->nodeClass().kind != MPxNode::kTransformNode) {
        return MS::kSuccess;
    }
    const auto shapes = wfhost::shapesBelow(*node_);
    if (shapes.empty()) {
        return MS::kFailure;
    }
    // With several shapes under the transform, the first in child order wins.
    node_ = sharedNode(shapes.front());
    return MS::kSuccess;
}

// The count is written on failure too, as 0.
MStatus MDagPath::numberOfShapesDirectlyBelow(unsigned& count) const {
    count = isValid() ? static_cast<unsigned>(wfhost::shapesBelow(*node_).size()) : 0;
    return isValid() ? MS::kSuccess : MS::kFailure;
}

unsigned MDagPath::childCount(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? static_cast<unsigned>(node_->dagChildren.size()) : 0;
}

// The index runs over transforms and shapes alike, matching childCount and not
// numberOfShapesDirectlyBelow.
MObject MDagPath::child(unsigned index, MStatus* status) const {
    if (!isValid() || index >= node_->dagChildren.size()) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    setStatus(status, MS::kSuccess);
    return node_->dagChildren[index]->handle();
}

MStatus MDagPath::push(const MObject& child) {
    auto* hostChild = wfhost::objectAs<Node>(child);
    // Only a direct child is accepted; pushing a grandchild fails and leaves the path where it
    // was.
    if (!isValid() || hostChild == nullptr || hostChild->dagParent != node_.get()) {
        return MS::kInvalidParameter;
    }
    node_ = sharedNode(hostChild);
    return MS::kSuccess;
}

MStatus MDagPath::pop(unsigned count) {
    Node* up = node_.get();
    for (unsigned i = 0; i < count && up != nullptr; ++i) {
        up = up->dagParent;
    }
    // Going past the top fails without moving: from "|a|b", pop(1) gives "|a", while pop(2)
    // reaches null and keeps "|a|b".
    if (up == nullptr) {
        return MS::kInvalidParameter;
    }
    node_ = sharedNode(up);
    return MS::kSuccess;
}

MMatrix MDagPath::inclusiveMatrix(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    return isValid() ? wfhost::worldMatrixOf(*node_) : MMatrix();
}

MMatrix MDagPath::exclusiveMatrix(MStatus* status) const {
    setStatus(status, isValid() ? MS::kSuccess : MS::kFailure);
    // A node at the top of the DAG has no parent, so the result is the identity with a success
    // status.
    return isValid() && node_->dagParent != nullptr ? wfhost::worldMatrixOf(*node_->dagParent) : MMatrix();
}

MMatrix MDagPath::inclusiveMatrixInverse(MStatus* status) const {
    return inclusiveMatrix(status).inverse();
}

MMatrix MDagPath::exclusiveMatrixInverse(MStatus* status) const {
    return exclusiveMatrix(status).inverse();
}
