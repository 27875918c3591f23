/*
 * Implements the function set through which plug-ins read and edit one node: its name, type,
 * attributes, plugs and aliases. The object holds just a handle, and calls resolve it anew through
 * hostNode, so a node has to be attached first by the constructor, setObject or create. Without
 * one, queries return an empty, zero or false result. Attributes are looked up in the node's
 * class, while aliases are kept on the node itself.
 */
#include <maya/MFnDependencyNode.h>

#include "HostState.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "values/StatusOut.h"

using wfhost::Node;
using wfhost::setStatus;

MFnDependencyNode::MFnDependencyNode(const MObject& node, MStatus* status) {
    setStatus(status, setObject(node));
}

MStatus MFnDependencyNode::setObject(const MObject& object) {
    if (wfhost::objectAs<Node>(object) == nullptr) {
        // A handle to anything but a node detaches the function set, so a failed call does not
        // leave the former node in place.
        object_ = MObject();
        return MS::kInvalidParameter;
    }
    object_ = object;
    return MS::kSuccess;
}

Node* MFnDependencyNode::hostNode() const {
    return wfhost::objectAs<Node>(object_);
}

MObject MFnDependencyNode::create(const MString& typeName, const MString& name, MStatus* status) {
    // The status comes from createNode. When no node results, the function set ends up empty
    // instead of staying on its former node.
    auto node = wfhost::HostState::get().scene.createNode(typeName.str(), name.str(), nullptr, status);
    object_ = node ? MObject(node) : MObject();
    return object_;
}

MObject MFnDependencyNode::create(const MTypeId& typeId, const MString& name, MStatus* status) {
    // The id serves only to find the type's name, and the overload above does the creation. An
    // unknown id returns early and, unlike a failed creation, leaves the attached node as it was.
    const auto nodeClass = wfhost::HostState::get().types.findNode(typeId);
    if (!nodeClass) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    return create(MString(nodeClass->typeName), name, status);
}

MString MFnDependencyNode::name(MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    return hostNode() ? MString(hostNode()->name()) : MString();
}

MString MFnDependencyNode::setName(const MString& name, bool, MStatus* status) {
    if (hostNode() == nullptr) {
        setStatus(status, MS::kFailure);
        return MString();
    }
    setStatus(status, wfhost::HostState::get().scene.rename(*hostNode(), name.str()));
    // The name is read back from the node after the rename, so the caller gets the one in force,
    // whether or not the request succeeded.
    return MString(hostNode()->name());
}

MTypeId MFnDependencyNode::typeId(MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    return hostNode() ? hostNode()->nodeClass().typeId : MTypeId();
}

MString MFnDependencyNode::typeName(MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    return hostNode() ? MString(hostNode()->nodeClass().typeName) : MString();
}

MPxNode* MFnDependencyNode::userNode(MStatus* status) const {
    const Node* node = hostNode();
    const bool plugIn = node != nullptr && !node->nodeClass().builtIn;
    // The status depends on the node's type alone, so a caller that gets kSuccess should still
    // test the pointer.
    setStatus(status, plugIn ? MS::kSuccess : MS::kFailure);
    return plugIn ? node->user() : nullptr;
}

MPlug MFnDependencyNode::findPlug(const MString& attributeName, MStatus* status) const {
    // The overloads with a bool ignore it, so the short and the long forms give the same plug.
    return findPlug(attributeName, true, status);
}

MPlug MFnDependencyNode::findPlug(const MObject& attribute, MStatus* status) const {
    return findPlug(attribute, true, status);
}

MPlug MFnDependencyNode::findPlug(const MString& attributeName, bool, MStatus* status) const {
    Node* node = hostNode();
    if (node != nullptr) {
        // Attribute names come before aliases. As setAlias refuses a name that an attribute has,
        // the order matters only when an attribute of that name is added after the alias.
        if (const auto* attribute = node->nodeClass().findAttribute(attributeName.str())) {
            setStatus(status, MS::kSuccess);
            return MPlug(object_, wfhost::handleOf(*attribute));
        }
        for (const auto& alias : node->aliases) {
            if (alias.name == attributeName.str()) {
                setStatus(status, MS::kSuccess);
                // The alias stores a plug path, not just an attribute, so the plug is built from
                // the whole path. shared_from_this yields the base type, hence the cast back to
                // Node.
                return MPlug(std::static_pointer_cast<Node>(node->shared_from_this()), alias.plug);
            }
        }
    }
    setStatus(status, MS::kInvalidParameter);
    return MPlug();
}

MPlug MFnDependencyNode::findPlug(const MObject& attribute, bool, MStatus* status) const {
    MPlug plug(object_, attribute);
    // Whether node and attribute fit together is left to the MPlug constructor; a null plug is
    // what signals the failure here.
    setStatus(status, plug.isNull() ? MS::kInvalidParameter : MS::kSuccess);
    return plug;
}

MObject MFnDependencyNode::attribute(const MString& attributeName, MStatus* status) const {
    const Node* node = hostNode();
    const auto* attribute = node != nullptr ? node->nodeClass().findAttribute(attributeName.str()) : nullptr;
    setStatus(status, attribute != nullptr ? MS::kSuccess : MS::kInvalidParameter);
    return attribute != nullptr ? wfhost::handleOf(*attribute) : MObject();
}

unsigned MFnDependencyNode::attributeCount(MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    return hostNode() ? static_cast<unsigned>(hostNode()->nodeClass().attributes().size()) : 0;
}

MObject MFnDependencyNode::attribute(unsigned index, MStatus* status) const {
    const Node* node = hostNode();
    // Valid indices run from 0 to attributeCount() - 1: with 5 attributes, 4 is the last and 5 is
    // refused.
    if (node == nullptr || index >= node->nodeClass().attributes().size()) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    setStatus(status, MS::kSuccess);
    return wfhost::handleOf(*node->nodeClass().attributes()[index]);
}

MStatus MFnDependencyNode::addAttribute(const MObject& attribute) {
    Node* node = hostNode();
    auto hostAttribute = wfhost::sharedAs<wfhost::Attribute>(attribute);
    // An attribute that a node type has already placed, or that is a base attribute, cannot become
    // dynamic. kInvalidParameter stands for unusable arguments, kFailure for a refusal by the
    // node.
    if (node == nullptr || !hostAttribute || !hostAttribute->placements.empty() ||
        hostAttribute->basePlacement) {
        return MS::kInvalidParameter;
    }
    return node->addDynamicAttribute(hostAttribute) ? MS::kSuccess : MS::kFailure;
}

bool MFnDependencyNode::hasAttribute(const MString& name, MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    return hostNode() != nullptr && hostNode()->nodeClass().findAttribute(name.str()) != nullptr;
}

bool MFnDependencyNode::setAlias(const MString& alias, const MString&, const MPlug& plug, bool add,
                                 MStatus* status) {
    Node* node = hostNode();
    // The plug must lie on this very node, even for a removal, which does not use its path.
    if (node == nullptr || plug.hostNode() != node) {
        setStatus(status, MS::kInvalidParameter);
        return false;
    }
    auto& aliases = node->aliases;
    // An alias of this name goes first in both modes. With `add` false that is the whole job, and
    // removing a name that is not there still succeeds.
    std::erase_if(aliases, [&](const auto& existing) { return existing.name == alias.str(); });
    if (add) {
        if (!wfhost::Scene::isValidName(alias.str()) ||
            node->nodeClass().findAttribute(alias.str()) != nullptr) {
            setStatus(status, MS::kInvalidParameter);
            return false;
        }
        // A plug keeps one alias: naming a plug `b` that was `a` drops `a`. Together with the
        // erase above, an added alias is the only one with its name and the only one for its plug.
        std::erase_if(aliases, [&](const auto& existing) { return existing.plug == plug.path(); });
        aliases.push_back({alias.str(), plug.path()});
    }
    setStatus(status, MS::kSuccess);
    return true;
}

bool MFnDependencyNode::findAlias(const MString& alias, MObject& attribute, MStatus* status) const {
    if (const Node* node = hostNode()) {
        for (const auto& existing : node->aliases) {
            if (existing.name == alias.str()) {
                // Only the attribute is handed out. A caller that needs the exact plug passes the
                // alias to findPlug.
                attribute = wfhost::handleOf(*existing.plug.attribute);
                setStatus(status, MS::kSuccess);
                return true;
            }
        }
    }
    // An unknown alias is not an error, so the return value has to be tested, not the status;
    // `attribute` then keeps its former value.
    setStatus(status, MS::kSuccess);
    return false;
}

bool MFnDependencyNode::getAliasList(MStringArray& strings, MStatus* status) const {
    strings.clear();
    const Node* node = hostNode();
    setStatus(status, node != nullptr ? MS::kSuccess : MS::kFailure);
    if (node != nullptr) {
        for (const auto& alias : node->aliases) {
            // The list is flat, each alias followed by its attribute path: two aliases give four
            // strings, so readers step by two.
            strings.append(MString(alias.name));
            strings.append(MString(wfhost::attributePathName(alias.plug, true)));
        }
    }
    return strings.length() > 0;
}

MString MFnDependencyNode::plugsAlias(const MPlug& plug, MStatus* status) const {
    setStatus(status, hostNode() ? MS::kSuccess : MS::kFailure);
    if (const Node* node = hostNode()) {
        for (const auto& alias : node->aliases) {
            if (alias.plug == plug.path()) {
                return MString(alias.name);
            }
        }
    }
    // An empty string with kSuccess means that the plug has no alias.
    return MString();
}
