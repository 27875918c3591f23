#pragma once

#include "plugins/CommandRegistry.h"

namespace wfhost {

// The host's own commands, which scripts and scene files run.
void registerHostCommands(CommandRegistry& commands);

// Nodes (NodeCommands.cpp).
MStatus createNodeCommand(const MArgList& args, CommandResult& result);
MStatus deleteCommand(const MArgList& args, CommandResult& result);
MStatus renameCommand(const MArgList& args, CommandResult& result);
MStatus parentCommand(const MArgList& args, CommandResult& result);
MStatus selectCommand(const MArgList& args, CommandResult& result);
// Values (SetAttrCommand.cpp, GetAttrCommand.cpp).
MStatus setAttrCommand(const MArgList& args, CommandResult& result);
MStatus getAttrCommand(const MArgList& args, CommandResult& result);
// Connections and aliases (PlugCommands.cpp).
MStatus connectAttrCommand(const MArgList& args, CommandResult& result);
MStatus disconnectAttrCommand(const MArgList& args, CommandResult& result);
MStatus aliasAttrCommand(const MArgList& args, CommandResult& result);
// Attributes of one node (AddAttrCommand.cpp).
MStatus addAttrCommand(const MArgList& args, CommandResult& result);
// Scene files, time, units and plug-ins (SceneCommands.cpp).
MStatus fileCommand(const MArgList& args, CommandResult& result);
MStatus currentTimeCommand(const MArgList& args, CommandResult& result);
MStatus currentUnitCommand(const MArgList& args, CommandResult& result);
MStatus loadPluginCommand(const MArgList& args, CommandResult& result);
MStatus requiresCommand(const MArgList& args, CommandResult& result);
// The script commands that plug-ins run (SystemCommands.cpp).
MStatus internalVarCommand(const MArgList& args, CommandResult& result);
MStatus getFileListCommand(const MArgList& args, CommandResult& result);
MStatus listHistoryCommand(const MArgList& args, CommandResult& result);
// The query the plug-in's selection tools run on meshes (ClothQueryCommand.cpp).
MStatus hasClothCommand(const MArgList& args, CommandResult& result);

} // namespace wfhost
