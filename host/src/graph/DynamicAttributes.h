#pragma once

#include <string>

namespace wfhost {

class Attribute;
class Node;
class Scene;

// Gives the node a double attribute of its own, as the addAttr command makes it; false when the names are
// not valid or taken on the node.
bool addDynamicDouble(Node& node, const std::string& longName, const std::string& shortName, double initial);
// Whether addAttr can make the attribute again, so that a scene file can keep it: one double number.
bool isPlainDouble(const Attribute& attribute);
// The first attribute that was added to a node of the scene and that a scene file cannot keep, as
// "node.attribute"; empty when there is none.
std::string dynamicAttributeWithoutSavedForm(const Scene& scene);

} // namespace wfhost
