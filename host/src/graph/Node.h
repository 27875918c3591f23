#pragma once

#include <maya/MPxNode.h>

#include "graph/Connection.h"
#include "graph/NodeClass.h"
#include "graph/Slot.h"
#include "values/HostObject.h"

#include <memory>
#include <string>
#include <vector>

namespace wfhost {

struct Alias {
    std::string name;
    PlugPath plug;
};

// A node of the scene: its type, name, the object of the type's class, its normal-context data block, its
// connections (in both directions, in creation order), its aliases and its place in the DAG.
class Node : public HostObject {
public:
    Node(std::shared_ptr<const NodeClass> nodeClass, std::string name);
    ~Node() override;

    MFn::Type apiType() const override { return nodeClass_->apiType; }
    bool hasFn(MFn::Type type) const override;

    const NodeClass& nodeClass() const { return *nodeClass_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    MPxNode* user() const { return user_.get(); }
    // Creates the class's object and calls its postConstructor; false when the creator gives nothing.
    bool construct();
    bool alive() const { return alive_; }
    // A deleted node keeps its memory while plugs refer to it, but gives up its class's object.
    std::unique_ptr<MPxNode> markDeleted();

    // The normal context's data block: one slot per top-level attribute.
    std::vector<Slot>& slots() { return slots_; }
    // A fresh data block with every value at its default; computed plugs start dirty.
    std::vector<Slot> makeBlock() const;
    // Gives this node an attribute of its own, after its type's; false when it cannot join.
    bool addDynamicAttribute(const std::shared_ptr<Attribute>& attribute);

    std::vector<std::shared_ptr<Connection>> incoming;
    std::vector<std::shared_ptr<Connection>> outgoing;
    std::vector<Alias> aliases;
    Node* dagParent = nullptr;
    std::vector<Node*> dagChildren;
    bool existWithoutInConnections = true;
    bool existWithoutOutConnections = true;

private:
    std::shared_ptr<const NodeClass> nodeClass_;
    std::string name_;
    std::unique_ptr<MPxNode> user_;
    std::vector<Slot> slots_;
    bool alive_ = true;
};

} // namespace wfhost
