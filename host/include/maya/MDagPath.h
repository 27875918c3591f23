#pragma once

#include <maya/MFn.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <memory>

namespace wfhost {
class Node;
}

// The way from the top of the DAG down to a node. Nodes in this host have one DAG parent (no instances),
// so a path is fixed by the node it ends at.
class MDagPath {
public:
    MDagPath() = default;
    explicit MDagPath(std::shared_ptr<wfhost::Node> node) : node_(std::move(node)) {}

    // The path to a DAG node; fails for a node outside the DAG.
    static MStatus getAPathTo(const MObject& node, MDagPath& path);

    bool isValid(MStatus* status = nullptr) const;
    MObject node(MStatus* status = nullptr) const;
    // The transform at or above the end of the path.
    MObject transform(MStatus* status = nullptr) const;
    // The number of nodes on the path.
    unsigned length(MStatus* status = nullptr) const;
    MFn::Type apiType(MStatus* status = nullptr) const;
    // For a path that ends in a transform, also what the shape below it answers.
    bool hasFn(MFn::Type type, MStatus* status = nullptr) const;

    // "|transform1|meshShape1".
    MString fullPathName(MStatus* status = nullptr) const;
    // The shortest name that finds the node: node names are unique in this host, so the node's name.
    MString partialPathName(MStatus* status = nullptr) const;

    // A transform extends to the first shape directly below it; a path that ends at a shape stays as it is;
    // a transform without a shape fails and leaves the path unchanged.
    MStatus extendToShape();
    MStatus numberOfShapesDirectlyBelow(unsigned& count) const;
    unsigned childCount(MStatus* status = nullptr) const;
    MObject child(unsigned index, MStatus* status = nullptr) const;
    MStatus push(const MObject& child);
    MStatus pop(unsigned count = 1);

    // The world matrix of the node at the end, and of the node above it.
    MMatrix inclusiveMatrix(MStatus* status = nullptr) const;
    MMatrix exclusiveMatrix(MStatus* status = nullptr) const;
    MMatrix inclusiveMatrixInverse(MStatus* status = nullptr) const;
    MMatrix exclusiveMatrixInverse(MStatus* status = nullptr) const;

    bool operator==(const MDagPath& other) const { return node_ == other.node_; }
    bool operator!=(const MDagPath& other) const { return node_ != other.node_; }

    wfhost::Node* hostNode() const { return node_.get(); }

private:
    std::shared_ptr<wfhost::Node> node_;
};
