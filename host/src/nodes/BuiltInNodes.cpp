/*
 * Describes the host's own node types to the type registry. Each entry pairs a C++ node class with
 * a name, an id, a proxy kind and an API type; a shared template turns these into a NodeClass
 * record and hands it over with the function that sets up the type's attributes.
 */
#include "nodes/BuiltInNodes.h"

#include "graph/TypeRegistry.h"
#include "nodes/AnimCurveNode.h"
#include "nodes/MeshNode.h"
#include "nodes/MeshPassThroughNode.h"
#include "nodes/NurbsCurveNode.h"
#include "nodes/PolyConeNode.h"
#include "nodes/PolyPlaneNode.h"
#include "nodes/PolySphereNode.h"
#include "nodes/TimeNode.h"
#include "nodes/TransformNode.h"

namespace wfhost {

namespace {

// Fills in the record for node class T. The initialize function is passed on uncalled, so the
// registry decides when the attributes are made.
template <typename T>
void registerBuiltIn(TypeRegistry& types, const char* name, unsigned id, MPxNode::Type kind,
                     MFn::Type apiType, const std::function<MStatus()>& initialize) {
    auto nodeClass = std::make_shared<NodeClass>();
    nodeClass->typeName = name;
    nodeClass->typeId = MTypeId(id);
    nodeClass->kind = kind;
    nodeClass->apiType = apiType;
    // DAG membership follows from the kind: transforms and surface shapes have it, while
    // dependency nodes such as "time" or "polyPlane" do not.
    nodeClass->isDag = kind == MPxNode::kTransformNode || kind == MPxNode::kSurfaceShape;
    nodeClass->builtIn = true;
    // Returns a plain owning pointer, so whoever calls the creator must take charge of the node.
    nodeClass->creator = [] { return new T(); };
    types.registerNode(nodeClass, initialize);
}

} // namespace

void registerBuiltInNodes(TypeRegistry& types) {
    // Ids below 0x1000 are the host's own.
    registerBuiltIn<TimeNode>(types, "time", 0x10, MPxNode::kDependNode, MFn::kTime, TimeNode::initialize);
    registerBuiltIn<TransformNode>(types, "transform", 0x11, MPxNode::kTransformNode, MFn::kTransform,
                                   TransformNode::initialize);
    // One class serves the three curve types. The lambda fixes the letter that selects the output
    // attribute, and so gives the registry a function without arguments. 'U' has no test of its
    // own in AnimCurveNode::initialize and takes the plain-number branch.
    registerBuiltIn<AnimCurveNode>(types, "animCurveTL", 0x12, MPxNode::kDependNode,
                                   MFn::kAnimCurveTimeToDistance,
                                   [] { return AnimCurveNode::initialize('L'); });
    registerBuiltIn<AnimCurveNode>(types, "animCurveTA", 0x13, MPxNode::kDependNode,
                                   MFn::kAnimCurveTimeToAngular,
                                   [] { return AnimCurveNode::initialize('A'); });
    registerBuiltIn<AnimCurveNode>(types, "animCurveTU", 0x14, MPxNode::kDependNode,
                                   MFn::kAnimCurveTimeToUnitless,
                                   [] { return AnimCurveNode::initialize('U'); });
    registerBuiltIn<MeshNode>(types, "mesh", 0x15, MPxNode::kSurfaceShape, MFn::kMesh, MeshNode::initialize);
    registerBuiltIn<NurbsCurveNode>(types, "nurbsCurve", 0x16, MPxNode::kSurfaceShape, MFn::kNurbsCurve,
                                    NurbsCurveNode::initialize);
    registerBuiltIn<MeshPassThroughNode>(types, "meshPassThrough", 0x17, MPxNode::kDependNode,
                                         MFn::kMeshPassThrough, MeshPassThroughNode::initialize);
    registerBuiltIn<PolyPlaneNode>(types, "polyPlane", 0x18, MPxNode::kDependNode, MFn::kPolyPlane,
                                   PolyPlaneNode::initialize);
    registerBuiltIn<PolySphereNode>(types, "polySphere", 0x19, MPxNode::kDependNode, MFn::kPolySphere,
                                    PolySphereNode::initialize);
    registerBuiltIn<PolyConeNode>(types, "polyCone", 0x1A, MPxNode::kDependNode, MFn::kPolyCone,
                                  PolyConeNode::initialize);
}

} // namespace wfhost
