// The plug-in's entry points: registration of its data type, node types, commands and menu procedures at
// load, and their removal at unload.
//
// Start-up (initializePlugin):
//   1. plug-in record, random seed
//   2. data type, then node types, in table order        registerTypes
//   3. commands, every one tried                          registerCommands
//   4. the UI script beside the module, the menu procedures
//   5. the thread count                                   applyMaximumThreadCount (ThreadCount.cpp)
//   on any failure, what was registered is taken back, newest first   takeBack
// Shut-down (uninitializePlugin): data type, node types in their removal order, commands; every removal is
// tried, each failure reported.
#include "plugin/RegistrationTable.h"
#include "plugin/ThreadCount.h"

#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MPxManipContainer.h>
#include <maya/MTypes.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <ranges>
#include <vector>

namespace {

using weftrix::CommandRow;
using weftrix::DataTypeRow;
using weftrix::NodeTypeRow;

// What start-up has registered so far, in registration order.
struct Registered {
    std::vector<const DataTypeRow*> dataTypes;
    std::vector<const NodeTypeRow*> nodeTypes;
    std::vector<const CommandRow*> commands;
};

bool reported(const MStatus& status, const char* text) {
    if (!status) {
        status.perror(text);
    }
    return static_cast<bool>(status);
}

// A manipulated type leaves the manipulator table with the type, so that nothing of the plug-in outlives it.
bool removeNodeType(MFnPlugin& plugin, const NodeTypeRow& row) {
    if (!reported(plugin.deregisterNode(row.id), "deregisterNode")) {
        return false;
    }
    MTypeId id = row.id;
    return !row.showsManipulator ||
           reported(MPxManipContainer::removeFromManipConnectTable(id), "removeFromManipConnectTable");
}

// A failed start-up leaves the host as it found it: no type or command whose code goes with the module.
void takeBack(MFnPlugin& plugin, const Registered& registered) {
    for (const CommandRow* row : registered.commands | std::views::reverse) {
        reported(plugin.deregisterCommand(row->name), "deregisterCommand");
    }
    for (const NodeTypeRow* row : registered.nodeTypes | std::views::reverse) {
        removeNodeType(plugin, *row);
    }
    for (const DataTypeRow* row : registered.dataTypes | std::views::reverse) {
        reported(plugin.deregisterData(row->id), "deregisterData");
    }
}

// Stops at the first type the host refuses: later types may build on it.
MStatus registerTypes(MFnPlugin& plugin, Registered& registered) {
    for (const DataTypeRow& row : weftrix::dataTypeTable()) {
        const MStatus status = plugin.registerData(row.name, row.id, row.creator, row.kind);
        if (!reported(status, "registerData")) {
            return status;
        }
        registered.dataTypes.push_back(&row);
    }
    for (const NodeTypeRow& row : weftrix::nodeTypeTable()) {
        const MStatus status = plugin.registerNode(row.name, row.id, row.creator, row.initialize, row.kind);
        if (!reported(status, row.registrationFailureText)) {
            return status;
        }
        registered.nodeTypes.push_back(&row);
    }
    return MS::kSuccess;
}

// Every command is tried, so that one refusal reports all that the host refuses.
MStatus registerCommands(MFnPlugin& plugin, Registered& registered) {
    MStatus outcome = MS::kSuccess;
    for (const CommandRow& row : weftrix::commandTable()) {
        const MStatus status = plugin.registerCommand(row.name, row.creator);
        if (reported(status, "registerCommand")) {
            registered.commands.push_back(&row);
        } else {
            outcome = status;
        }
    }
    return outcome;
}

// The UI script is sourced by its full name, from the module's own folder: a script of the same name where
// the user happens to work must not run inside the host.
void sourceUserInterfaceScript(const MFnPlugin& plugin) {
    const std::filesystem::path script = std::filesystem::path(plugin.loadPath().asChar()) / "weftrix.mel";
    MGlobal::sourceFile(script.c_str());
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object) {
    MFnPlugin plugin(object, "Weftrix", "4.1-1", "Any");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    Registered registered;
    MStatus status = registerTypes(plugin, registered);
    if (status) {
        status = registerCommands(plugin, registered);
    }
    if (!status) {
        takeBack(plugin, registered);
        return status;
    }
    sourceUserInterfaceScript(plugin);
    status = plugin.registerUI("WeftrixBuildMenu", "WeftrixDeleteMenu", "", "");
    reported(status, "registerUI");
    weftrix::applyMaximumThreadCount();
    if (!status) {
        takeBack(plugin, registered);
    }
    return status;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object) {
    MFnPlugin plugin(object, "Unknown", "Unknown", "Any");
    bool removedAll = true;
    for (const DataTypeRow& row : weftrix::dataTypeTable()) {
        removedAll &= reported(plugin.deregisterData(row.id), "deregisterData");
    }
    std::vector<NodeTypeRow> removalOrder = weftrix::nodeTypeTable();
    std::ranges::sort(removalOrder, {}, &NodeTypeRow::removalRank);
    for (const NodeTypeRow& row : removalOrder) {
        removedAll &= removeNodeType(plugin, row);
    }
    for (const CommandRow& row : weftrix::commandTable()) {
        removedAll &= reported(plugin.deregisterCommand(row.name), "deregisterCommand");
    }
    return removedAll ? MS::kSuccess : MS::kFailure;
}
