#pragma once

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MSelectionList.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <cstddef>
#include <string_view>

class wfCloth;
class wfSolver;

// The sub-commands that the node command sends to a solver or a cloth node. Each shows its own error and
// sets its own result; a name that the node's table lacks does nothing and succeeds.
namespace weftrix {

// What one sub-command is given: the node it acts on and the "-a" argument.
struct SubcommandCall {
    MString name;
    MString argument;
    MObject node;
};

MStatus runSolverSubcommand(wfSolver& solver, const SubcommandCall& call);
MStatus runClothSubcommand(wfCloth& cloth, const SubcommandCall& call);

// One row of a node type's sub-command table.
template <class Node> struct Subcommand {
    std::string_view name;
    MStatus (*run)(Node&, const SubcommandCall&);
};

// Runs the row named by the call; a name that the table lacks does nothing and succeeds.
template <class Node, std::size_t rows>
MStatus runNamed(const Subcommand<Node> (&table)[rows], Node& node, const SubcommandCall& call) {
    for (const Subcommand<Node>& subcommand : table) {
        if (call.name.str() == subcommand.name) {
            return subcommand.run(node, call);
        }
    }
    return MS::kSuccess;
}

// Adds the object named to the list. A name holding a wildcard is refused: a script that names one node
// must never act on whichever node a pattern happens to match first.
MStatus addExactName(MSelectionList& list, const MString& name);

// Extends the path to its shape; whether that shape is a mesh.
bool extendToMeshShape(MDagPath& path);

// Shows the error and returns the host's failure status.
MStatus refuse(const MString& text);

} // namespace weftrix
