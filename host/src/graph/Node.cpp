/*
 * Ties a node to its type, its value slots and its plug-in object. The constructor makes one slot
 * for each top-level attribute, construct creates the plug-in object as a separate step that can
 * fail, and markDeleted gives that object away. Slots follow the order of the class's top-level
 * attributes, so the two have to change together.
 */
#include "graph/Node.h"

namespace wfhost {

namespace {

bool refines(MFn::Type kind, MFn::Type type) {
    switch (type) {
    case MFn::kNamedObject:
    case MFn::kDependencyNode:
        return true;
    case MFn::kDagNode:
        // DAG kinds are listed one by one; a new one must be added here, or hasFn denies that it
        // is a DAG node.
        return kind == MFn::kTransform || kind == MFn::kPluginLocatorNode || kind == MFn::kPluginShape ||
               kind == MFn::kMesh || kind == MFn::kNurbsCurve || kind == MFn::kPluginManipContainer ||
               kind == MFn::kDirectionManip;
    case MFn::kManipulator3D:
        return kind == MFn::kDirectionManip;
    case MFn::kAnimCurve:
        return kind == MFn::kAnimCurveTimeToAngular || kind == MFn::kAnimCurveTimeToDistance ||
               kind == MFn::kAnimCurveTimeToUnitless;
    default:
        return false;
    }
}

} // namespace

Node::Node(std::shared_ptr<const NodeClass> nodeClass, std::string name)
    : nodeClass_(std::move(nodeClass)), name_(std::move(name)) {
    slots_ = makeBlock();
}

Node::~Node() = default;

bool Node::hasFn(MFn::Type type) const {
    return HostObject::hasFn(type) || refines(nodeClass_->apiType, type);
}

bool Node::construct() {
    if (!nodeClass_->creator) {
        return false;
    }
    user_.reset(nodeClass_->creator());
    if (!user_) {
        return false;
    }
    // Attaching comes before postConstructor, so that plug-in code there can already use
    // thisMObject and the other calls that need the host node.
    user_->attachHostNode(this);
    user_->postConstructor();
    return true;
}

std::unique_ptr<MPxNode> Node::markDeleted() {
    alive_ = false;
    // The caller takes over the plug-in object and decides when it is destroyed; the node itself
    // stays, marked as dead.
    return std::move(user_);
}

bool Node::addDynamicAttribute(const std::shared_ptr<Attribute>& attribute) {
    // The class is const and may be shared, so the node switches to an extended one of its own.
    // Null is a refusal and leaves the node unchanged.
    auto extended = nodeClass_->withDynamicAttribute(attribute);
    if (!extended) {
        return false;
    }
    nodeClass_ = std::move(extended);
    // This follows the switch because isComputed must be asked of the class that knows the new
    // attribute.
    slots_.push_back(Slot::make(*attribute, false, nodeClass_->isComputed(*attribute)));
    return true;
}

std::vector<Slot> Node::makeBlock() const {
    std::vector<Slot> block;
    block.reserve(nodeClass_->topLevel().size());
    for (const Attribute* attribute : nodeClass_->topLevel()) {
        block.push_back(Slot::make(*attribute, false, nodeClass_->isComputed(*attribute)));
    }
    return block;
}

} // namespace wfhost
