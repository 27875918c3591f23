#pragma once

#include <maya/MBoundingBox.h>
#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>

#include <string>
#include <vector>

namespace wfhost {

class Node;

// A DAG node's world matrix (its worldMatrix[0], evaluated at the normal context); the identity for a node
// outside the DAG.
MMatrix worldMatrixOf(Node& node);
// The data object on one of a node's plugs, by attribute name, evaluated at the normal context.
MObject dataOf(Node& node, const char* attributeName);
// "|parent|child": the names from the top of the DAG down to the node.
std::string fullPathOf(const Node& node);
// The box around a node's geometry in object space: a mesh's points, a curve's control points, or what a
// plug-in locator reports; empty for other nodes.
MBoundingBox objectBoundingBox(Node& node);
// The DAG children that are not transforms, in the order they were parented.
std::vector<Node*> shapesBelow(const Node& node);
// The node at the end of the path, extended to the first shape below it when it is a transform, as the
// function sets of shapes take a path.
MObject shapeAt(const MDagPath& path);

} // namespace wfhost
