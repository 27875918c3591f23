/*
 * Lets scripts create, delete, rename, reparent and select nodes by turning each command into
 * calls on the scene held by HostState or, for a plain select, on the active selection. A command
 * parses its arguments against a static syntax, resolves the names, makes the change and then
 * fills in its result if it has one. findNodeOrReport shows its own error, so a null from it is
 * passed on as a bare failure. createNode and select -ne also set the current node, which later
 * ".attribute" names refer to.
 */
#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"

#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

#include "HostState.h"

namespace wfhost {

// createNode TYPE [-n NAME] [-p PARENT]: the new node becomes the current one; the result is its name.
MStatus createNodeCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{
        "createNode", {{"n", "name", true}, {"p", "parent", true}}, 1, 1, "Give exactly one node type."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    auto& state = HostState::get();
    const std::string type = parsed->positionalText(0);
    const std::string name = parsed->text("n");
    if (!state.types.findNode(type)) {
        return commandError("createNode: Unknown object type: " + type);
    }
    // Without -n the name is empty, skips this check and goes to Scene::createNode as it is.
    if (!name.empty() && !Scene::isValidName(name)) {
        return commandError("createNode: Invalid node name: " + name);
    }
    Node* parent = nullptr;
    // The has("p") test comes first, so without -p the parent stays null and creation goes on,
    // while a -p name that does not resolve ends the command.
    if (parsed->has("p") && (parent = findNodeOrReport("createNode", parsed->text("p"))) == nullptr) {
        return MS::kFailure;
    }
    const auto node = state.scene.createNode(type, name, parent);
    if (!node) {
        return commandError("createNode: Cannot create a node of type " + type +
                            (parent != nullptr ? " under " + parent->name() : std::string()) + ".");
    }
    // Set only once the node exists, so a failed createNode leaves the previous current node in
    // place.
    state.setCurrentNode(node.get());
    result = CommandResult::ofText(node->name());
    return MS::kSuccess;
}

// delete NODE...: deletes the nodes with their connections and DAG children.
MStatus deleteCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"delete", {}, 1, ~0u, "Give the nodes to delete."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    auto& scene = HostState::get().scene;
    // Each name is looked up just before its removal, in the scene as the earlier removals left
    // it. If the second of three names fails, the first node is already gone and the third is not
    // looked at.
    for (unsigned i = 0; i < parsed->positional().size(); ++i) {
        Node* node = findNodeOrReport("delete", parsed->positionalText(i));
        if (node == nullptr) {
            return MS::kFailure;
        }
        if (scene.isDefaultNode(*node)) {
            return commandError("delete: Cannot delete the default node " + node->name() + ".");
        }
        scene.remove(*node);
    }
    return MS::kSuccess;
}

// rename NODE NEWNAME: the result is the name the node got, made unique.
MStatus renameCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"rename", {}, 2, 2, "Give a node and its new name."};
    const auto parsed = CommandArguments::parse(syntax, args);
    // A failed parse also leaves node null, so the one test below covers both failures and parsed
    // can be read after it.
    Node* node = parsed ? findNodeOrReport("rename", parsed->positionalText(0)) : nullptr;
    if (node == nullptr) {
        return MS::kFailure;
    }
    const std::string name = parsed->positionalText(1);
    if (!HostState::get().scene.rename(*node, name)) {
        return commandError("rename: Cannot rename " + node->name() + " to " + name + ".");
    }
    result = CommandResult::ofText(node->name());
    return MS::kSuccess;
}

// parent NODE TRANSFORM: moves a DAG node under a transform.
MStatus parentCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"parent", {}, 2, 2, "Give a node and its new parent."};
    const auto parsed = CommandArguments::parse(syntax, args);
    Node* child = parsed ? findNodeOrReport("parent", parsed->positionalText(0)) : nullptr;
    // Looked up only when the child was found, so a non-null parent proves that the parse and both
    // lookups succeeded, and two bad names give one error.
    Node* parent = child != nullptr ? findNodeOrReport("parent", parsed->positionalText(1)) : nullptr;
    if (parent == nullptr) {
        return MS::kFailure;
    }
    if (!HostState::get().scene.setParent(*child, parent)) {
        return commandError("parent: Cannot parent " + child->name() + " under " + parent->name() + ".");
    }
    result = CommandResult::ofText(child->name());
    return MS::kSuccess;
}

// select -ne NODE: makes the node current for ".attribute" names, as scene files do with the default nodes
// (":time1"). select [-add] NAME...: makes the named nodes and components ("mesh.vtx[2:7]", "mesh.e[1]",
// "mesh.f[0:3]") the active selection, or adds them to it.
MStatus selectCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{
        "select", {{"ne", "noExpand"}, {"add", "add"}}, 1, ~0u, "Give -ne and one node, or names to select."};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    if (parsed->has("ne")) {
        Node* node = parsed->positional().size() == 1 ? findNodeOrReport("select", parsed->positionalText(0))
                                                      : nullptr;
        if (node == nullptr) {
            // With one name, null means a failed lookup that is already reported. With more, no
            // lookup was made and the wrong count needs its own message.
            return parsed->positional().size() == 1 ? MStatus(MS::kFailure)
                                                    : commandError("select: -ne takes one node.");
        }
        HostState::get().setCurrentNode(node);
        return MS::kSuccess;
    }
    // The names are gathered here first, so one that does not match ends the command with the
    // active selection unchanged.
    MSelectionList chosen;
    for (unsigned i = 0; i < parsed->positional().size(); ++i) {
        const std::string name = parsed->positionalText(i);
        if (!chosen.add(MString(name.c_str()))) {
            return commandError("select: No object matches name: " + name);
        }
    }
    return MGlobal::setActiveSelectionList(chosen,
                                           parsed->has("add") ? MGlobal::kAddToList : MGlobal::kReplaceList);
}

} // namespace wfhost
