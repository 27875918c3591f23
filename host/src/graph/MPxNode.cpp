/*
 * Implements the base class of plug-in nodes. Its instance methods work through `node_`, the host
 * node behind the object, and allow for null, because Node::construct attaches it only after the
 * creator has returned; a plug-in's constructor therefore gets defaults or kFailure. addAttribute
 * and attributeAffects use no instance: they extend the node type that the type registry reports
 * as being initialized.
 */
#include <maya/MPxNode.h>

#include "HostState.h"
#include "InjectedFailures.h"
#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "values/StatusOut.h"

// These handles refer to the one shared set of base attributes, so they fit any node type and a
// plug-in need not create them.
MObject MPxNode::message = wfhost::handleOf(*wfhost::BaseAttributes::get().message);
MObject MPxNode::isHistoricallyInteresting =
    wfhost::handleOf(*wfhost::BaseAttributes::get().isHistoricallyInteresting);
MObject MPxNode::caching = wfhost::handleOf(*wfhost::BaseAttributes::get().caching);
MObject MPxNode::state = wfhost::handleOf(*wfhost::BaseAttributes::get().nodeState);
MObject MPxNode::frozen = wfhost::handleOf(*wfhost::BaseAttributes::get().frozen);

MPxNode::~MPxNode() = default;

MStatus MPxNode::compute(const MPlug&, MDataBlock&) {
    // kUnknownParameter says that the plug was not computed here, which is also what an override
    // returns for plugs it does not handle.
    return MS::kUnknownParameter;
}
MStatus MPxNode::setDependentsDirty(const MPlug&, MPlugArray&) {
    // The default adds no plugs, so a node without an override relies on the relations declared
    // with attributeAffects.
    return MS::kSuccess;
}

MPxNode::Type MPxNode::type() const {
    return node_ != nullptr ? node_->nodeClass().kind : kDependNode;
}

MObject MPxNode::thisMObject() const {
    return node_ != nullptr ? wfhost::handleOf(*node_) : MObject();
}
MString MPxNode::name() const {
    return node_ != nullptr ? MString(node_->name()) : MString();
}
MTypeId MPxNode::typeId() const {
    return node_ != nullptr ? node_->nodeClass().typeId : MTypeId();
}
MString MPxNode::typeName() const {
    return node_ != nullptr ? MString(node_->nodeClass().typeName) : MString();
}

MStatus MPxNode::setExistWithoutInConnections(bool flag) {
    if (node_ == nullptr) {
        return MS::kFailure;
    }
    node_->existWithoutInConnections = flag;
    return MS::kSuccess;
}

bool MPxNode::existWithoutInConnections(MStatus* status) const {
    wfhost::setStatus(status, node_ != nullptr ? MS::kSuccess : MS::kFailure);
    // Without a host node the answer is true beside a kFailure status, so only the status tells
    // this default from a real setting.
    return node_ == nullptr || node_->existWithoutInConnections;
}

MStatus MPxNode::setExistWithoutOutConnections(bool flag) {
    if (node_ == nullptr) {
        return MS::kFailure;
    }
    node_->existWithoutOutConnections = flag;
    return MS::kSuccess;
}

bool MPxNode::existWithoutOutConnections(MStatus* status) const {
    wfhost::setStatus(status, node_ != nullptr ? MS::kSuccess : MS::kFailure);
    return node_ == nullptr || node_->existWithoutOutConnections;
}

MStatus MPxNode::addAttribute(const MObject& attribute) {
    wfhost::NodeClass* nodeClass = wfhost::HostState::get().types.initializing();
    auto hostAttribute = wfhost::sharedAs<wfhost::Attribute>(attribute);
    // injectedFailure is tested last, so it is asked only about calls that would otherwise go
    // through. attributeAffects keeps the same order.
    if (nodeClass == nullptr || !hostAttribute || wfhost::injectedFailure("addAttribute")) {
        return MS::kFailure;
    }
    return nodeClass->addAttribute(hostAttribute);
}

MStatus MPxNode::attributeAffects(const MObject& whenChanges, const MObject& isAffected) {
    wfhost::NodeClass* nodeClass = wfhost::HostState::get().types.initializing();
    const auto* from = wfhost::objectAs<wfhost::Attribute>(whenChanges);
    const auto* to = wfhost::objectAs<wfhost::Attribute>(isAffected);
    if (nodeClass == nullptr || from == nullptr || to == nullptr ||
        wfhost::injectedFailure("attributeAffects")) {
        return MS::kFailure;
    }
    return nodeClass->addAffects(*from, *to);
}
