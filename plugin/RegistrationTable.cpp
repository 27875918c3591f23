// The data type, node types and commands the plug-in adds to the host, in registration order.
#include "plugin/RegistrationTable.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/cloth/wfProperty.h"
#include "nodes/constraints/wfAttachSpring.h"
#include "nodes/constraints/wfCollider.h"
#include "nodes/constraints/wfCollisionRelation.h"
#include "nodes/constraints/wfFieldFilter.h"
#include "nodes/constraints/wfSpring.h"
#include "nodes/constraints/wfTransformKinematics.h"

namespace weftrix {

const std::vector<DataTypeRow>& dataTypeTable() {
    static const std::vector<DataTypeRow> table{};
    return table;
}

const std::vector<NodeTypeRow>& nodeTypeTable() {
    static const std::vector<NodeTypeRow> table{
        {"wfClothShape", wfCloth::id, wfCloth::creator, wfCloth::initialize, MPxNode::kLocatorNode,
         "registerNode wfCloth", 3},
        {"wfColliderShape", wfCollider::id, wfCollider::creator, wfCollider::initialize,
         MPxNode::kLocatorNode, "registerNode", 5},
        {"wfFieldFilterShape", wfFieldFilter::id, wfFieldFilter::creator, wfFieldFilter::initialize,
         MPxNode::kLocatorNode, "registerNode", 11},
        {"wfSpringShape", wfSpring::id, wfSpring::creator, wfSpring::initialize, MPxNode::kLocatorNode,
         "registerNode", 14},
        {"wfAttachSpringShape", wfAttachSpring::id, wfAttachSpring::creator, wfAttachSpring::initialize,
         MPxNode::kLocatorNode, "registerNode", 15},
        {"wfCollisionRelation", wfCollisionRelation::id, wfCollisionRelation::creator,
         wfCollisionRelation::initialize, MPxNode::kDependNode, "registerNode", 17},
        {"wfProperty", wfProperty::id, wfProperty::creator, wfProperty::initialize, MPxNode::kDependNode,
         "registerNode", 21},
        {"wfTransformKinematics", wfTransformKinematics::id, wfTransformKinematics::creator,
         wfTransformKinematics::initialize, MPxNode::kDependNode, "registerNode", 22},
    };
    return table;
}

const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> table{};
    return table;
}

} // namespace weftrix
