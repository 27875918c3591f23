#pragma once

#include <maya/MPlug.h>

#include <wfhost/PlugPath.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace wfhost {

class Node;
class Scene;

// The node a script names: a node name, optionally after ":" (the root namespace), or a DAG path
// ("|parent|child" from the top, "parent|child" from anywhere) whose parents must match. Null when none.
Node* findNodeByName(const Scene& scene, const std::string& name);

// A plug a script names: "node.attribute[2].child", an alias in place of the first attribute, or
// ".attribute" on the current node (the last one created or selected). The last index may be a range
// "[2:5]", which setAttr fills with several values.
struct PlugReference {
    std::shared_ptr<Node> node;
    PlugPath path;
    std::optional<std::pair<unsigned, unsigned>> range;

    MPlug plug() const { return MPlug(node, path); }
};

// Nothing when the name does not resolve, which is shown as an error naming the command.
std::optional<PlugReference> findPlugByName(const char* command, const std::string& name);
// The node a script names, or null after an error naming the command.
Node* findNodeOrReport(const char* command, const std::string& name);

} // namespace wfhost
