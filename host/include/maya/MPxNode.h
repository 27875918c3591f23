#pragma once

#include <maya/MObject.h>
#include <maya/MPlugArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

class MDataBlock;
class MPlug;

namespace wfhost {
class Node;
}

// The base of every node type that a plug-in defines. The host creates the object with the type's creator,
// links it to its node, then calls postConstructor.
class MPxNode {
public:
    enum Type {
        kDependNode,
        kLocatorNode,
        kDeformerNode,
        kManipContainer,
        kSurfaceShape,
        kFieldNode,
        kEmitterNode,
        kSpringNode,
        kIkSolverNode,
        kHardwareShader,
        kHwShaderNode,
        kTransformNode,
        kObjectSet,
        kFluidEmitterNode,
        kImagePlaneNode,
        kParticleAttributeMapperNode,
        kCameraSetNode,
        kConstraintNode,
        kManipulatorNode,
        kLast
    };

    MPxNode() = default;
    MPxNode(const MPxNode&) = delete;
    MPxNode& operator=(const MPxNode&) = delete;
    virtual ~MPxNode();

    virtual void postConstructor() {}
    // Returns kUnknownParameter for a plug the node does not compute.
    virtual MStatus compute(const MPlug& plug, MDataBlock& block);
    // Called for every plug of this node that is dirtied or set; plugs appended to `affected` are dirtied
    // too.
    virtual MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected);
    virtual Type type() const;

    MObject thisMObject() const;
    MString name() const;
    MTypeId typeId() const;
    MString typeName() const;
    // With false, the host deletes the node when its last incoming (outgoing) connection is removed.
    MStatus setExistWithoutInConnections(bool flag);
    bool existWithoutInConnections(MStatus* status = nullptr) const;
    MStatus setExistWithoutOutConnections(bool flag);
    bool existWithoutOutConnections(MStatus* status = nullptr) const;

    // For use inside a node type's initialize: the attribute joins the type being registered, refused when
    // its long or short name is taken.
    static MStatus addAttribute(const MObject& attribute);
    // Setting or dirtying `whenChanges` dirties `isAffected` on the same node.
    static MStatus attributeAffects(const MObject& whenChanges, const MObject& isAffected);

    static MObject message;
    static MObject isHistoricallyInteresting;
    static MObject caching;
    static MObject state;
    static MObject frozen;

    // The host's link to the node that owns this object.
    wfhost::Node* hostNode() const { return node_; }
    void attachHostNode(wfhost::Node* node) { node_ = node; }

private:
    wfhost::Node* node_ = nullptr;
};
