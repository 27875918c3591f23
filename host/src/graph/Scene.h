#pragma once

#include <maya/MStatus.h>
#include <maya/MTime.h>

#include "graph/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace wfhost {

class TypeRegistry;

// The nodes of the scene in creation order, their unique names, connections and DAG links, and the
// current time. A new scene holds the time node "time1".
class Scene {
public:
    explicit Scene(const TypeRegistry& types) : types_(types) {}

    // Creates a node of a registered type. A DAG node other than a transform gets a new transform as its
    // parent when none is given. The name is made unique; an empty name gives the type's name and a number.
    std::shared_ptr<Node> createNode(const std::string& typeName, const std::string& name, Node* parent,
                                     MStatus* status = nullptr);
    Node* find(const std::string& name) const;
    MStatus rename(Node& node, const std::string& name);
    MStatus setParent(Node& child, Node* parent);
    // Deletes the node with its connections and its DAG children.
    MStatus remove(Node& node);
    // Deletes every node and makes the time node again; the current time goes back to frame 1.
    void clear();

    // One source per destination; the destination is dirtied. Refused for a destination that is not
    // writable or already connected, a source that is not readable, or values of different shapes.
    MStatus connect(Node& source, const PlugPath& sourcePath, Node& destination,
                    const PlugPath& destinationPath);
    MStatus disconnect(Node& source, const PlugPath& sourcePath, Node& destination,
                       const PlugPath& destinationPath);
    std::vector<std::shared_ptr<Connection>> connections() const;

    const std::vector<std::shared_ptr<Node>>& nodes() const { return nodes_; }
    Node* timeNode() const { return timeNode_; }
    const MTime& currentTime() const { return currentTime_; }
    // Moves the current time and dirties everything that follows time.
    void setCurrentTime(const MTime& time);
    bool isDefaultNode(const Node& node) const { return &node == timeNode_; }
    std::string uniqueName(const std::string& wanted) const;
    static bool isValidName(const std::string& name);
    // Destroys the objects of deleted nodes; called where no compute can be running.
    void flushDeleted() { deleted_.clear(); }

private:
    void detach(const std::shared_ptr<Connection>& connection);
    void deleteIfOrphaned(Node& node);

    const TypeRegistry& types_;
    std::vector<std::shared_ptr<Node>> nodes_;
    std::uint64_t serial_ = 0;
    Node* timeNode_ = nullptr;
    std::vector<std::unique_ptr<MPxNode>> deleted_;
    MTime currentTime_{1.0};
};

} // namespace wfhost
