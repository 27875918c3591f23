/*
 * Connects, disconnects and aliases plugs that a script gives by name. connectAttr and
 * disconnectAttr both get their two plugs from plugPair, which refuses index ranges, and then hand
 * the node and path pairs to the scene. Before it connects, connectAttr settles the final
 * destination, with nextAvailableIndex for -na, and checks it against the connections already
 * coming into that node. aliasAttr resolves a single plug and stores the alias through
 * MFnDependencyNode.
 */
#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"

#include <maya/MFnDependencyNode.h>

#include "HostState.h"
#include "graph/PlugPaths.h"

#include <set>

namespace wfhost {

namespace {

// The source and destination plugs that a command names.
std::optional<std::pair<PlugReference, PlugReference>> plugPair(const char* command,
                                                                const CommandArguments& parsed) {
    const auto source = findPlugByName(command, parsed.positionalText(0));
    // The destination is looked up only when the source resolved, so a set destination proves that
    // both are there.
    const auto destination = source ? findPlugByName(command, parsed.positionalText(1)) : std::nullopt;
    if (!destination) {
        return std::nullopt;
    }
    if (source->range || destination->range) {
        commandError(std::string(command) + ": Plugs are connected one at a time.");
        return std::nullopt;
    }
    return std::make_pair(*source, *destination);
}

// The lowest logical index of an array plug that holds no element and no connection, so that an element
// made for a new connection never takes over a value or a connection already there.
unsigned nextAvailableIndex(Node& node, const PlugPath& array) {
    std::set<unsigned> taken;
    if (const Slot* slot = findSlot(node.slots(), node.nodeClass(), array, false)) {
        for (const auto& entry : slot->elements) {
            taken.insert(entry.first);
        }
    }
    // Position of this array's own index within a path's indices: with arrayDepth 2 it is
    // indices[1]. The attribute must be an array, or the subtraction would wrap around;
    // connectAttr checks this before the call.
    const unsigned level = array.attribute->arrayDepth - 1;
    for (const auto& connection : node.incoming) {
        // A connection to something inside an element counts too: one into "a[3].child" takes
        // index 3. A negative index names no element, and the test must come before the cast,
        // which would turn it into a huge number.
        if (isAncestorOrSelf(array, connection->destinationPath) &&
            connection->destinationPath.indices[level] >= 0) {
            taken.insert(static_cast<unsigned>(connection->destinationPath.indices[level]));
        }
    }
    // Finds the first gap: 0, 1 and 3 taken gives 2, and nothing taken gives 0.
    unsigned index = 0;
    while (taken.count(index) != 0) {
        ++index;
    }
    return index;
}

// connectAttr [-na] SOURCE DESTINATION: with -na the destination is an array plug and the connection goes
// to its next available element. The result is the destination plug's name.
} // namespace

MStatus connectAttrCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{
        "connectAttr", {{"na", "nextAvailable"}}, 2, 2, "Give a source and a destination plug."};
    const auto parsed = CommandArguments::parse(syntax, args);
    const auto plugs = parsed ? plugPair("connectAttr", *parsed) : std::nullopt;
    if (!plugs) {
        return MS::kFailure;
    }
    const auto& [source, destination] = *plugs;
    PlugPath target = destination.path;
    if (parsed->has("na")) {
        // isSpecific is needed as well, because the new index is chosen within one particular
        // array and not across several.
        if (!isArrayPlug(target) || !isSpecific(target)) {
            return commandError("connectAttr: -na needs an array plug as destination.");
        }
        target = elementPath(target, nextAvailableIndex(*destination.node, target));
    }
    const std::string from = plugName(*source.node, source.path);
    const std::string to = plugName(*destination.node, target);
    // An existing connection is never replaced; it has to be disconnected first. The test is
    // areRelated instead of equality, so a connection to a related path blocks this one too. With
    // -na it runs on the chosen element.
    for (const auto& connection : destination.node->incoming) {
        if (areRelated(connection->destinationPath, target)) {
            return commandError("connectAttr: '" + to + "' is already connected from '" +
                                plugName(*connection->source, connection->sourcePath) + "'.");
        }
    }
    if (!HostState::get().scene.connect(*source.node, source.path, *destination.node, target)) {
        return commandError("connectAttr: '" + from + "' cannot be connected to '" + to + "'.");
    }
    result = CommandResult::ofText(to);
    return MS::kSuccess;
}

// disconnectAttr SOURCE DESTINATION.
MStatus disconnectAttrCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"disconnectAttr", {}, 2, 2, "Give a source and a destination plug."};
    const auto parsed = CommandArguments::parse(syntax, args);
    const auto plugs = parsed ? plugPair("disconnectAttr", *parsed) : std::nullopt;
    if (!plugs) {
        return MS::kFailure;
    }
    const auto& [source, destination] = *plugs;
    if (!HostState::get().scene.disconnect(*source.node, source.path, *destination.node, destination.path)) {
        return commandError("disconnectAttr: There is no connection from '" +
                            plugName(*source.node, source.path) + "' to '" +
                            plugName(*destination.node, destination.path) + "'.");
    }
    return MS::kSuccess;
}

// aliasAttr ALIAS PLUG: gives the plug a second name on its node.
MStatus aliasAttrCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"aliasAttr", {}, 2, 2, "Give an alias and a plug."};
    const auto parsed = CommandArguments::parse(syntax, args);
    const std::string alias = parsed ? parsed->positionalText(0) : std::string();
    const auto plug = parsed ? findPlugByName("aliasAttr", parsed->positionalText(1)) : std::nullopt;
    if (!plug) {
        return MS::kFailure;
    }
    MFnDependencyNode node(plug->plug().node());
    // The range is tested first, so a name such as "a[0:2]" is refused before setAlias can change
    // the node.
    if (plug->range || !node.setAlias(MString(alias), MString(), plug->plug())) {
        return commandError("aliasAttr: '" + alias + "' cannot name '" + parsed->positionalText(1) + "'.");
    }
    return MS::kSuccess;
}

} // namespace wfhost
