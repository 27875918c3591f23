// The node command: its argument walk, the thread-count and version flags, and the node lookup that hands
// a sub-command to a solver or a cloth.
#include "plugin/wfCommand.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/wfSolver.h"
#include "plugin/NodeSubcommands.h"
#include "plugin/ThreadCount.h"
#include "solver/wfSolverAPI.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MSelectionList.h>

namespace {

using weftrix::refuse;

// The values of "-n", "-c" and "-a", each the last one given.
struct NodeRequest {
    MString node;
    MString subcommand;
    MString argument;
};

struct ValueFlag {
    const char* flag;
    // Shown after the flag when the flag is the last argument.
    const char* missingValueText;
    MString NodeRequest::*value;
};

const ValueFlag kValueFlags[] = {
    {"-n", ": must specify a node name", &NodeRequest::node},
    {"-c", ": must specify a command", &NodeRequest::subcommand},
    {"-a", ": must specify an argument", &NodeRequest::argument},
};

const ValueFlag* valueFlagNamed(const MString& flag) {
    for (const ValueFlag& candidate : kValueFlags) {
        if (flag == candidate.flag) {
            return &candidate;
        }
    }
    return nullptr;
}

// "-t" alone reads the thread count; with a value it sets it: 0 or less restores the maximum read at load,
// a count past the ceiling is held there, and a value that is not an integer changes nothing.
MStatus threadCountFlag(const MArgList& arguments, unsigned flagIndex) {
    MPxCommand::clearResult();
    if (flagIndex + 1 == arguments.length()) {
        MPxCommand::setResult(weftrix::numThreads());
        return MS::kSuccess;
    }
    MStatus status;
    const int requested = arguments.asInt(flagIndex + 1, &status);
    if (!status) {
        return refuse("-t: the number of threads must be an integer");
    }
    MPxCommand::setResult(weftrix::applyThreadCount(requested));
    return MS::kSuccess;
}

// The plug-in node behind the name, or the failure shown.
MStatus lookUpPluginNode(const MString& name, MObject& node, MPxNode*& pluginNode) {
    MSelectionList list;
    if (!weftrix::addExactName(list, name) || !list.getDependNode(0, node)) {
        return refuse("Non-existing node");
    }
    MStatus status;
    const MFnDependencyNode function(node, &status);
    if (!status) {
        return refuse("Not a depend node");
    }
    pluginNode = function.userNode(&status);
    if (!status || pluginNode == nullptr) {
        return refuse("Not a plug-in node");
    }
    return MS::kSuccess;
}

MStatus dispatch(const NodeRequest& request) {
    if (request.node.length() == 0) {
        return refuse("specify a node");
    }
    if (request.subcommand.length() == 0) {
        return refuse("specify a command");
    }
    weftrix::SubcommandCall call{request.subcommand, request.argument, MObject()};
    MPxNode* pluginNode = nullptr;
    if (const MStatus found = lookUpPluginNode(request.node, call.node, pluginNode); !found) {
        return found;
    }
    const MTypeId type = MFnDependencyNode(call.node).typeId();
    if (type == wfSolver::id) {
        return weftrix::runSolverSubcommand(*static_cast<wfSolver*>(pluginNode), call);
    }
    if (type == wfCloth::id) {
        return weftrix::runClothSubcommand(*static_cast<wfCloth*>(pluginNode), call);
    }
    return refuse("Unknown type node");
}

} // namespace

void* wfCommand::creator() {
    return new wfCommand();
}

MStatus wfCommand::doIt(const MArgList& arguments) {
    NodeRequest request;
    for (unsigned i = 0; i < arguments.length(); ++i) {
        MStatus status;
        const MString flag = arguments.asString(i, &status);
        if (!status) {
            continue;
        }
        if (const ValueFlag* valueFlag = valueFlagNamed(flag)) {
            if (i + 1 == arguments.length()) {
                return refuse(flag + valueFlag->missingValueText);
            }
            // A value that cannot be read as a string reads as empty.
            request.*valueFlag->value = arguments.asString(++i);
        } else if (flag == "-t") {
            return threadCountFlag(arguments, i);
        } else if (flag == "-ver") {
            clearResult();
            setResult(pluginVersion());
            return MS::kSuccess;
        }
    }
    return dispatch(request);
}
