// The data type, node types and commands the plug-in adds to the host, in registration order.
#include "plugin/RegistrationTable.h"

#include "geometry/wfConverter.h"
#include "geometry/wfDiscretizer.h"
#include "geometry/wfMeshData.h"
#include "geometry/wfMeshMixer.h"
#include "geometry/wfPattern.h"
#include "geometry/wfRoundedExtrude.h"
#include "geometry/wfSeam.h"
#include "geometry/wfTriangulate.h"
#include "nodes/cloth/wfBake.h"
#include "nodes/cloth/wfCache.h"
#include "nodes/cloth/wfCloth.h"
#include "nodes/cloth/wfProperty.h"
#include "nodes/constraints/wfAttachSpring.h"
#include "nodes/constraints/wfButtonConstraint.h"
#include "nodes/constraints/wfCollider.h"
#include "nodes/constraints/wfCollisionRelation.h"
#include "nodes/constraints/wfDirectionManip.h"
#include "nodes/constraints/wfFieldFilter.h"
#include "nodes/constraints/wfGoalConstraint.h"
#include "nodes/constraints/wfLineConstraint.h"
#include "nodes/constraints/wfPinConstraint.h"
#include "nodes/constraints/wfPlaneConstraint.h"
#include "nodes/constraints/wfPointConstraint.h"
#include "nodes/constraints/wfSpring.h"
#include "nodes/constraints/wfTransformKinematics.h"
#include "nodes/solver/wfSolver.h"
#include "plugin/wfCheckParallelCurves.h"
#include "plugin/wfCommand.h"
#include "plugin/wfExpandVerIdx.h"
#include "plugin/wfExpandVerPos.h"
#include "plugin/wfGetProximateVertexPairs.h"
#include "plugin/wfIsTriangular.h"

namespace weftrix {

// One table serves both ends of the plug-in's life: registerTypes registers these rows ahead of
// the node types and stops at the first refusal, and uninitializePlugin deregisters them by id. A
// row added here therefore needs no change in the entry points. Unloading takes these rows out
// first, while takeBack after a failed start takes them out last.
const std::vector<DataTypeRow>& dataTypeTable() {
    // Built on the first call rather than at module load, because the ids are static members
    // defined in other source files and a namespace-scope table might copy them before they are
    // constructed.
    static const std::vector<DataTypeRow> table{
        {"wfMeshData", wfMeshData::id, wfMeshData::creator, MPxData::kGeometryData},
    };
    // Handed out by reference to a vector that stays put: start-up keeps the addresses of rows in
    // its Registered record, and takeBack reads through them later. A returned copy would leave
    // those pointers dangling.
    return table;
}

// Row order is the registration order, and a refused row stops the rows after it and the commands.
// The number after the failure text is the removal rank, which uninitializePlugin sorts by:
// wfConverter is registered third but has rank 6, so it goes after wfClothShape (3), wfSolverShape
// (4) and wfColliderShape (5). Ranks run from 1 to 25 without repeats; keep them distinct, since
// the sort is not stable and equal ranks would leave in no defined order. A failed start ignores
// ranks and goes backwards through what was registered.
const std::vector<NodeTypeRow>& nodeTypeTable() {
    // A final true makes removeNodeType also drop the type from the manipulator table once
    // deregisterNode has succeeded. Maya finds a node's manipulator by the node type name plus
    // "Manip", so wfLineConstraintShape and wfLineConstraintShapeManip must be renamed together.
    // Scenes refer to nodes by these names and ids, so changing either breaks saved files.
    static const std::vector<NodeTypeRow> table{
        {"wfDiscretizer", wfDiscretizer::id, wfDiscretizer::creator, wfDiscretizer::initialize,
         MPxNode::kDependNode, "registerNode", 1},
        {"wfPattern", wfPattern::id, wfPattern::creator, wfPattern::initialize, MPxNode::kLocatorNode,
         "registerNode", 2},
        {"wfConverter", wfConverter::id, wfConverter::creator, wfConverter::initialize, MPxNode::kDependNode,
         "registerNode", 6},
        {"wfClothShape", wfCloth::id, wfCloth::creator, wfCloth::initialize, MPxNode::kLocatorNode,
         "registerNode wfCloth", 3},
        {"wfSolverShape", wfSolver::id, wfSolver::creator, wfSolver::initialize, MPxNode::kLocatorNode,
         "registerNode wfSolver", 4},
        {"wfColliderShape", wfCollider::id, wfCollider::creator, wfCollider::initialize,
         MPxNode::kLocatorNode, "registerNode", 5},
        {"wfSeamShape", wfSeam::id, wfSeam::creator, wfSeam::initialize, MPxNode::kLocatorNode,
         "registerNode", 18},
        {"wfPointConstraintShape", wfPointConstraint::id, wfPointConstraint::creator,
         wfPointConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 7},
        {"wfLineConstraintShape", wfLineConstraint::id, wfLineConstraint::creator,
         wfLineConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 8, true},
        {"wfPlaneConstraintShape", wfPlaneConstraint::id, wfPlaneConstraint::creator,
         wfPlaneConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 9, true},
        {"wfGoalConstraintShape", wfGoalConstraint::id, wfGoalConstraint::creator,
         wfGoalConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 10},
        {"wfFieldFilterShape", wfFieldFilter::id, wfFieldFilter::creator, wfFieldFilter::initialize,
         MPxNode::kLocatorNode, "registerNode", 11},
        {"wfAttachConstraintShape", wfPinConstraint::id, wfPinConstraint::creator,
         wfPinConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 12},
        {"wfButtonConstraintShape", wfButtonConstraint::id, wfButtonConstraint::creator,
         wfButtonConstraint::initialize, MPxNode::kLocatorNode, "registerNode", 13},
        {"wfSpringShape", wfSpring::id, wfSpring::creator, wfSpring::initialize, MPxNode::kLocatorNode,
         "registerNode", 14},
        {"wfAttachSpringShape", wfAttachSpring::id, wfAttachSpring::creator, wfAttachSpring::initialize,
         MPxNode::kLocatorNode, "registerNode", 15},
        {"wfTriangulate", wfTriangulate::id, wfTriangulate::creator, wfTriangulate::initialize,
         MPxNode::kDependNode, "registerNode", 16},
        {"wfCollisionRelation", wfCollisionRelation::id, wfCollisionRelation::creator,
         wfCollisionRelation::initialize, MPxNode::kDependNode, "registerNode", 17},
        {"wfMeshMixer", wfMeshMixer::id, wfMeshMixer::creator, wfMeshMixer::initialize, MPxNode::kDependNode,
         "registerNode", 19},
        {"wfCache", wfCache::id, wfCache::creator, wfCache::initialize, MPxNode::kDependNode, "registerNode",
         20},
        {"wfProperty", wfProperty::id, wfProperty::creator, wfProperty::initialize, MPxNode::kDependNode,
         "registerNode", 21},
        {"wfTransformKinematics", wfTransformKinematics::id, wfTransformKinematics::creator,
         wfTransformKinematics::initialize, MPxNode::kDependNode, "registerNode", 22},
        {"wfRoundedExtrude", wfRoundedExtrude::id, wfRoundedExtrude::creator, wfRoundedExtrude::initialize,
         MPxNode::kDependNode, "registerNode", 23},
        // Both manipulator types set up through one initialize.
        {"wfPlaneConstraintShapeManip", wfDirectionManip_PlaneNormal::id,
         wfDirectionManip_PlaneNormal::creator, wfDirectionManip_PlaneNormal::initialize,
         MPxNode::kManipContainer, "registerNode", 24},
        {"wfLineConstraintShapeManip", wfDirectionManip_LineDirection::id,
         wfDirectionManip_LineDirection::creator, wfDirectionManip_PlaneNormal::initialize,
         MPxNode::kManipContainer, "registerNode", 25},
    };
    // Unloading sorts its own copy of this vector, so the registration order here stays as
    // written.
    return table;
}

// Unlike a refused type, a refused command does not stop the rows after it, but one refusal still
// fails the whole load, and the status returned is that of the last refused row. Only accepted
// rows are taken back then, whereas unloading tries all of them in table order.
const std::vector<CommandRow>& commandTable() {
    // A row carries only a name and a creator, so no syntax function is passed to registerCommand.
    static const std::vector<CommandRow> table{
        {"wfExpandVerIdx", wfExpandVerIdx::creator},
        {"wfExpandVerPos", wfExpandVerPos::creator},
        {"wfCommand", wfCommand::creator},
        {"wfIsTriangular", wfIsTriangular::creator},
        {"wfBake", wfBake::creator},
        {"wfGetProximateVertexPairs", wfGetProximateVertexPairs::creator},
        {"wfCheckParallelCurves", wfCheckParallelCurves::creator},
    };
    return table;
}

} // namespace weftrix
