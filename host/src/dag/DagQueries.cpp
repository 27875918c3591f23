/*
 * Answers questions about single DAG nodes: matrices and data come from evaluating plugs, names
 * and shapes from walking the parent and child links. worldMatrixOf and dataOf each build a plug
 * on the node and copy the result out of the slot in a callback. objectBoundingBox gets mesh data
 * through dataOf, while shapeAt goes through MDagPath, which takes its shapes from shapesBelow.
 */
#include "dag/DagQueries.h"

#include <maya/MPlug.h>
#include <maya/MPxLocatorNode.h>

#include "geometry/GeometryObjects.h"
#include "graph/BaseAttributes.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "plugs/PlugAccess.h"

namespace wfhost {

MMatrix worldMatrixOf(Node& node) {
    MMatrix world;
    if (!node.nodeClass().isDag) {
        return world;
    }
    const auto shared = std::static_pointer_cast<Node>(node.shared_from_this());
    const MPlug plug(shared, elementPath(attributePath(*BaseAttributes::get().worldMatrix), 0));
    readPlug(plug, MDGContext::fsNormal, [&](const Slot& slot) { world = slot.value.matrixOrIdentity(); });
    return world;
}

// An attribute name the node's class does not have gives a null object, not an error.
MObject dataOf(Node& node, const char* attributeName) {
    const Attribute* attribute = node.nodeClass().findAttribute(attributeName);
    MObject data;
    if (attribute != nullptr) {
        const MPlug plug(std::static_pointer_cast<Node>(node.shared_from_this()), attributePath(*attribute));
        readPlug(plug, MDGContext::fsNormal, [&](const Slot& slot) { data = slot.value.data; });
    }
    return data;
}

MBoundingBox objectBoundingBox(Node& node) {
    MBoundingBox box;
    if (const auto* locator = dynamic_cast<const MPxLocatorNode*>(node.user())) {
        // An unbounded locator gives the empty box and its boundingBox() is not asked for.
        return locator->isBounded() ? locator->boundingBox() : box;
    }
    if (node.apiType() == MFn::kMesh) {
        if (const auto* data = objectAs<MeshDataObject>(dataOf(node, "outMesh"))) {
            for (const MPoint& point :
                 data->geometry() != nullptr ? data->geometry()->points() : std::vector<MPoint>()) {
                box.expand(point);
            }
        }
    }
    return box;
}

std::string fullPathOf(const Node& node) {
    std::string path;
    for (const Node* up = &node; up != nullptr; up = up->dagParent) {
        // Walking upwards means each name goes in front: for c under b under a the text grows as
        // "|c", "|b|c", "|a|b|c".
        path.insert(0, "|" + up->name());
    }
    return path;
}

std::vector<Node*> shapesBelow(const Node& node) {
    std::vector<Node*> shapes;
    for (Node* child : node.dagChildren) {
        if (child->nodeClass().kind != MPxNode::kTransformNode) {
            shapes.push_back(child);
        }
    }
    return shapes;
}

MObject shapeAt(const MDagPath& path) {
    MDagPath shape = path;
    // The result is ignored on purpose of the fallback: a transform without shapes leaves the copy
    // unchanged, so the transform itself is returned.
    shape.extendToShape();
    return shape.node();
}

} // namespace wfhost
