#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MDagPathArray.h>
#include <maya/MFnDependencyNode.h>

// Works on a node of the DAG: its path, parents and children, and its bounding box.
class MFnDagNode : public MFnDependencyNode {
public:
    static constexpr unsigned kNextPos = 0xFFFFFFFFu;

    MFnDagNode() = default;
    explicit MFnDagNode(const MObject& node, MStatus* status = nullptr);
    explicit MFnDagNode(const MDagPath& path, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDagNode; }
    MStatus setObject(const MObject& object) override;

    // Creates a DAG node below `parent`; a shape without a parent gets a new transform above it.
    MObject create(const MString& typeName, const MObject& parent = MObject::kNullObj,
                   MStatus* status = nullptr);

    MStatus getPath(MDagPath& path) const;
    // A node has one path in this host.
    MStatus getAllPaths(MDagPathArray& paths) const;
    MDagPath dagPath(MStatus* status = nullptr) const;
    MString fullPathName(MStatus* status = nullptr) const;
    MString partialPathName(MStatus* status = nullptr) const;

    unsigned parentCount(MStatus* status = nullptr) const;
    MObject parent(unsigned index, MStatus* status = nullptr) const;
    unsigned childCount(MStatus* status = nullptr) const;
    MObject child(unsigned index, MStatus* status = nullptr) const;
    // Makes `child` a child of this transform, taking it from its former parent.
    MStatus addChild(const MObject& child, unsigned index = kNextPos, bool keepExistingParents = false);
    bool isIntermediateObject(MStatus* status = nullptr) const;

    // In object space: a mesh's points, a curve's control points, or what a locator reports through
    // isBounded and boundingBox; empty for other nodes.
    MBoundingBox boundingBox(MStatus* status = nullptr) const;
};
