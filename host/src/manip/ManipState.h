#pragma once

#include <maya/MPlug.h>
#include <maya/MPxManipContainer.h>
#include <maya/MVector.h>

#include <memory>
#include <utility>
#include <vector>

namespace wfhost {

class Node;

// What a manipulator container holds for the host: its manipulators' values (points and directions, by
// index), its children, its conversion callbacks, and the node it is connected to.
struct ManipState {
    std::vector<MVector> values;
    std::vector<std::shared_ptr<Node>> children;
    std::vector<std::pair<unsigned, MPxManipContainer::plugToManipConversionCallback>> plugToManip;
    std::vector<std::pair<MPlug, MPxManipContainer::manipToPlugConversionCallback>> manipToPlug;
    bool finished = false;
    MObject connectedNode;
};

// A direction manipulator child: where its values sit in its container's list.
class DirectionManipNode : public MPxNode {
public:
    ManipState* owner = nullptr;
    unsigned startIndex = 0;
    unsigned directionIndex = 0;
    std::string name;
};

// A new direction manipulator node below a container node (outside the scene, as the viewport's are).
std::shared_ptr<Node> makeDirectionManip(Node& container, const std::string& name);
// The type ids whose nodes show a manipulator container.
std::vector<unsigned>& manipConnectTable();

} // namespace wfhost
