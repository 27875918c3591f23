// wfHasCloth: which cloth shape drives a mesh, as the plug-in's selection tools ask.
#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"
#include "dag/DagQueries.h"

#include "HostState.h"

#include <wfhost/HostControl.h>

#include <deque>
#include <set>

namespace wfhost {

namespace {

std::string& clothShapeTypeName() {
    static std::string name = "wfClothShape";
    return name;
}

// The node that feeds the shape's inMesh, or null.
const Node* inMeshSource(const Node& shape) {
    for (const auto& connection : shape.incoming) {
        if (connection->destinationPath.attribute->longName == "inMesh") {
            return connection->source;
        }
    }
    return nullptr;
}

// The nearest node of the cloth shape type upstream of `start`, breadth first, `start` included.
const Node* nearestClothUpstream(const Node* start) {
    std::set<const Node*> seen{start};
    std::deque<const Node*> queue{start};
    while (!queue.empty()) {
        const Node* node = queue.front();
        queue.pop_front();
        if (node->nodeClass().typeName == clothShapeTypeName()) {
            return node;
        }
        for (const auto& connection : node->incoming) {
            if (seen.insert(connection->source).second) {
                queue.push_back(connection->source);
            }
        }
    }
    return nullptr;
}

} // namespace

void setClothShapeType(const std::string& typeName) {
    clothShapeTypeName() = typeName;
}

// wfHasCloth PATH: the name of the cloth shape nearest upstream of the mesh's inMesh (a transform stands for
// its first shape); empty for a mesh no cloth drives and for a name that names nothing.
MStatus hasClothCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"wfHasCloth", {}, 1, 1, "Give one mesh path."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    const Node* node = findNodeByName(HostState::get().scene, parsed->positionalText(0));
    if (node != nullptr && !node->nodeClass().isDag) {
        node = nullptr;
    }
    if (node != nullptr && node->nodeClass().kind == MPxNode::kTransformNode) {
        const std::vector<Node*> shapes = shapesBelow(*node);
        node = shapes.empty() ? nullptr : shapes.front();
    }
    const Node* source = node != nullptr ? inMeshSource(*node) : nullptr;
    const Node* cloth = source != nullptr ? nearestClothUpstream(source) : nullptr;
    result = CommandResult::ofText(cloth != nullptr ? cloth->name() : std::string());
    return MS::kSuccess;
}

} // namespace wfhost
