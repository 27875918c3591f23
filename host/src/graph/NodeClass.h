#pragma once

#include <maya/MPxNode.h>
#include <maya/MTypeId.h>

#include "graph/Attribute.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace wfhost {

class PluginRecord;

// A node type: its name, id and kind, how its objects are made, and its attributes with their affects
// relations. Base attributes come first, at the same positions in every type.
class NodeClass {
public:
    using Creator = std::function<MPxNode*()>;

    std::string typeName;
    MTypeId typeId;
    MPxNode::Type kind = MPxNode::kDependNode;
    MFn::Type apiType = MFn::kPluginDependNode;
    bool isDag = false;
    bool builtIn = false;
    const PluginRecord* plugin = nullptr;
    Creator creator;

    NodeClass() = default;
    NodeClass(const NodeClass&) = delete;
    NodeClass& operator=(const NodeClass&) = delete;
    // Takes this type's placements off its attributes, which may outlive it in a plug-in's statics.
    ~NodeClass();

    // Adds a top-level attribute with its children; refused when a long or short name is taken, when it
    // nests arrays deeper than the host supports, or when it is a compound without children. Children that
    // were added on their own before they joined the compound move under it, keeping their affects.
    MStatus addAttribute(const std::shared_ptr<Attribute>& attribute);
    // What initialize got wrong in a way that leaves the type unusable: a compound refused for having no
    // children, an attribute that joined a compound which never joined the type. Empty when all is well.
    std::string faults() const;
    MStatus addAffects(const Attribute& whenChanges, const Attribute& isAffected);
    // Makes an attribute computed although nothing affects it (the time node's output).
    void markDriven(const Attribute& attribute);
    // Makes an attribute computed and dirtied whenever the current time changes.
    void markTimeDriven(const Attribute& attribute);
    const std::vector<const Attribute*>& timeDriven() const { return timeDriven_; }
    // Works out which attributes are computed, once initialize has run.
    void finish();
    // This type with one more top-level attribute, for one node (an attribute added to a node, as the
    // addAttr command does); null when the attribute cannot join (a name taken, a compound without children).
    std::shared_ptr<NodeClass> withDynamicAttribute(const std::shared_ptr<Attribute>& attribute) const;
    // The attributes added to one node, in the order they were added.
    const std::vector<const Attribute*>& dynamicAttributes() const { return dynamic_; }

    const std::vector<Attribute*>& topLevel() const { return topLevel_; }
    const std::vector<Attribute*>& attributes() const { return attributes_; }
    const Attribute* findAttribute(const std::string& name) const;
    unsigned idOf(const Attribute& attribute) const;
    bool contains(const Attribute& attribute) const;
    const std::vector<const Attribute*>& affected(const Attribute& whenChanges) const;
    bool isComputed(const Attribute& attribute) const;
    bool isAffectedAnywhere(const Attribute& attribute) const;

private:
    MStatus place(const std::shared_ptr<Attribute>& attribute, bool topLevel);
    // Takes out the top-level attributes that now lie under `compound`, renumbering the rest.
    void withdrawAdoptedBy(const Attribute& compound);
    // The affects relations and the affected attributes, by attribute, to give again after placing anew.
    struct Relations {
        std::vector<std::pair<const Attribute*, const Attribute*>> affects;
        std::vector<const Attribute*> targets;
    };
    Relations relations() const;
    void placeAgain(const std::vector<std::shared_ptr<Attribute>>& tops, const Relations& relations);
    std::vector<std::shared_ptr<Attribute>> topLevelOwned() const;
    bool nameTakenOutside(const std::string& name, const Attribute& attribute) const;

    std::vector<std::shared_ptr<Attribute>> owned_;
    std::vector<Attribute*> attributes_;
    std::vector<Attribute*> topLevel_;
    std::unordered_map<std::string, const Attribute*> byName_;
    std::vector<std::vector<const Attribute*>> affects_;
    std::vector<bool> affectedTarget_;
    std::vector<bool> computed_;
    std::vector<const Attribute*> timeDriven_;
    std::vector<std::string> emptyCompounds_;
    std::vector<const Attribute*> dynamic_;
};

} // namespace wfhost
