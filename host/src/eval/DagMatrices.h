#pragma once

#include <maya/MStatus.h>

#include "eval/Block.h"

#include <wfhost/PlugPath.h>

namespace wfhost {

class Evaluator;
class Node;

// The world matrices of a DAG node: worldMatrix = matrix * parentMatrix, where parentMatrix comes from the
// DAG parent's worldMatrix (the identity at the top), plus their inverses. Asked for parentMatrix itself,
// the node has no DAG parent, and its parentMatrix stays the identity.
MStatus computeDagMatrices(Evaluator& evaluator, Node& node, const PlugPath& path, const Block& block);

} // namespace wfhost
