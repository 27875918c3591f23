// The plug-in's entry points: registration of its data type, node types, commands and menu procedures at
// load, and their removal at unload.
#include "plugin/RegistrationTable.h"
#include "plugin/ThreadCount.h"

#include <maya/MFnPlugin.h>
#include <maya/MTypes.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

namespace {

MStatus registerTypes(MFnPlugin& plugin) {
    for (const weftrix::DataTypeRow& row : weftrix::dataTypeTable()) {
        const MStatus status = plugin.registerData(row.name, row.id, row.creator, row.kind);
        if (!status) {
            status.perror("registerData");
            return status;
        }
    }
    for (const weftrix::NodeTypeRow& row : weftrix::nodeTypeTable()) {
        const MStatus status = plugin.registerNode(row.name, row.id, row.creator, row.initialize, row.kind);
        if (!status) {
            status.perror(row.registrationFailureText);
            return status;
        }
    }
    return MS::kSuccess;
}

// A command that cannot be registered leaves the others usable.
void registerCommands(MFnPlugin& plugin) {
    for (const weftrix::CommandRow& row : weftrix::commandTable()) {
        const MStatus status = plugin.registerCommand(row.name, row.creator);
        if (!status) {
            status.perror("registerCommand");
        }
    }
}

} // namespace

PLUGIN_EXPORT MStatus initializePlugin(MObject object) {
    MFnPlugin plugin(object, "Weftrix", "4.1-1", "Any");
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    const MStatus typesStatus = registerTypes(plugin);
    if (!typesStatus) {
        return typesStatus;
    }
    registerCommands(plugin);
    const MStatus uiStatus = plugin.registerUI("WeftrixBuildMenu", "WeftrixDeleteMenu", "", "");
    if (!uiStatus) {
        uiStatus.perror("registerUI");
    }
    weftrix::applyMaximumThreadCount();
    return uiStatus;
}

PLUGIN_EXPORT MStatus uninitializePlugin(MObject object) {
    MFnPlugin plugin(object, "Unknown", "Unknown", "Any");
    for (const weftrix::DataTypeRow& row : weftrix::dataTypeTable()) {
        const MStatus status = plugin.deregisterData(row.id);
        if (!status) {
            status.perror("deregisterData");
            return status;
        }
    }
    std::vector<weftrix::NodeTypeRow> removalOrder = weftrix::nodeTypeTable();
    std::ranges::sort(removalOrder, {}, &weftrix::NodeTypeRow::removalRank);
    for (const weftrix::NodeTypeRow& row : removalOrder) {
        const MStatus status = plugin.deregisterNode(row.id);
        if (!status) {
            status.perror("deregisterNode");
            return status;
        }
    }
    MStatus status = MS::kSuccess;
    for (const weftrix::CommandRow& row : weftrix::commandTable()) {
        status = plugin.deregisterCommand(row.name);
        if (!status) {
            status.perror("deregisterCommand");
        }
    }
    return status;
}
