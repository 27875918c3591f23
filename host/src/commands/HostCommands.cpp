/*
 * Ties each host command name to its handler by walking one table and adding every row to the
 * registry.
 */
#include "commands/HostCommands.h"

namespace wfhost {

void registerHostCommands(CommandRegistry& commands) {
    // A new command needs a row here as well as its declaration; without the row it is not
    // registered by this function. The rows hold plain function pointers, so each handler must
    // have exactly this signature.
    const std::pair<const char*, MStatus (*)(const MArgList&, CommandResult&)> all[] = {
        {"createNode", createNodeCommand},
        {"delete", deleteCommand},
        {"rename", renameCommand},
        {"parent", parentCommand},
        {"select", selectCommand},
        {"setAttr", setAttrCommand},
        {"getAttr", getAttrCommand},
        {"connectAttr", connectAttrCommand},
        {"disconnectAttr", disconnectAttrCommand},
        {"aliasAttr", aliasAttrCommand},
        {"addAttr", addAttrCommand},
        {"file", fileCommand},
        {"currentTime", currentTimeCommand},
        {"currentUnit", currentUnitCommand},
        {"loadPlugin", loadPluginCommand},
        {"requires", requiresCommand},
        {"internalVar", internalVarCommand},
        {"getFileList", getFileListCommand},
        {"listHistory", listHistoryCommand},
        {"wfHasCloth", hasClothCommand},
    };
    for (const auto& [name, command] : all) {
        commands.addHostCommand(name, command);
    }
}

} // namespace wfhost
