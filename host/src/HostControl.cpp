/*
 * Forwards the controls that the program around the host calls to the one HostState: scene reset,
 * interrupts, session flags, plug-ins, and connections and nodes of the scene. Most functions hold
 * no state and act at once through HostState::get(), which starts the host on first use. Interrupt
 * requests are the exception: they only leave a mark, which a later MComputation poll turns into
 * an interrupt. What such a poll reported stays noted until takeInterruptNotice collects it.
 */
#include <wfhost/HostControl.h>

#include "HostState.h"

namespace wfhost {

// Loaded plug-ins, registered types, the message log and any interrupt schedule survive a reset.
// The current node is dropped after the scene is cleared, so a node that became current during
// clearing does not stay so.
void resetScene() {
    auto& state = HostState::get();
    state.scene.clear();
    state.playing = false;
    state.sceneFile.clear();
    state.setCurrentNode(nullptr);
}

void requestInterrupt() {
    HostState::get().interruptRequested = true;
}
// Counts outermost computations and polls from 1. With (2, 3), the second computation to begin
// brings the first counter from 2 to 0, and its third poll brings the other from 3 to 0 and fires.
// A computation below 1 cancels the schedule; a poll below 1 means the first.
void requestInterruptAt(int computation, int poll) {
    HostState& state = HostState::get();
    state.computationsBeforeInterrupt = computation >= 1 ? computation : -1;
    state.pollsBeforeInterrupt = poll >= 1 ? poll : 1;
}
// Writes only the static flag and avoids HostState::get(), which could construct the whole host
// inside a signal handler.
void requestInterruptFromSignal() {
    HostState::signalledInterrupt = 1;
}
// Reading clears the notice, so one interrupt is reported to one caller.
bool takeInterruptNotice() {
    HostState& state = HostState::get();
    const bool noticed = state.interruptNoticed;
    state.interruptNoticed = false;
    return noticed;
}
void setPlaying(bool playing) {
    HostState::get().playing = playing;
}
void setMayaState(MGlobal::MMayaState state) {
    HostState::get().mayaState = state;
}
void setDisplayRefresh(bool on) {
    HostState::get().displayRefresh = on;
}

} // namespace wfhost

namespace wfhost {

MStatus loadPlugin(const std::string& nameOrPath, std::string& error) {
    return HostState::get().plugins.load(nameOrPath, error);
}

void setHostApiVersion(int version) {
    HostState::get().plugins.hostApiVersion = version;
}

std::optional<PluginRegistrations> pluginRegistrations(const std::string& name) {
    const PluginRecord* record = HostState::get().plugins.find(name);
    if (record == nullptr) {
        return std::nullopt;
    }
    // The values are matched by position, so their order must follow the fields of
    // PluginRegistrations.
    return PluginRegistrations{record->vendor, record->version,  record->moduleApiVersion, record->data,
                               record->nodes,  record->commands, record->userInterface};
}

std::vector<std::string> registeredNames() {
    const HostState& state = HostState::get();
    // Commands come first, then node types, then data types; the groups are neither sorted
    // together nor checked for duplicates.
    std::vector<std::string> names = state.commands.names();
    for (const auto& nodeClass : state.types.nodeClasses()) {
        names.push_back(nodeClass->typeName);
    }
    for (const DataType& type : state.types.dataTypes()) {
        names.push_back(type.name);
    }
    return names;
}

MStatus loadLinkedPlugin(const std::string& name, MStatus (*initialize)(MObject),
                         MStatus (*uninitialize)(MObject), std::string& error) {
    return HostState::get().plugins.loadLinked(name, initialize, uninitialize, error);
}

MStatus unloadPlugin(const std::string& name, std::string& error) {
    return HostState::get().plugins.unload(name, error);
}

bool isPluginLoaded(const std::string& name) {
    return HostState::get().plugins.find(name) != nullptr;
}

void addPluginSearchFolder(const std::string& folder) {
    HostState::get().plugins.searchPath.push_back(folder);
}

} // namespace wfhost

namespace wfhost {

MStatus connectPlugs(const MPlug& source, const MPlug& destination) {
    // The null test must come first, because both host nodes are dereferenced in the call below.
    if (source.isNull() || destination.isNull()) {
        return MS::kInvalidParameter;
    }
    return HostState::get().scene.connect(*source.hostNode(), source.path(), *destination.hostNode(),
                                          destination.path());
}

MStatus disconnectPlugs(const MPlug& source, const MPlug& destination) {
    if (source.isNull() || destination.isNull()) {
        return MS::kInvalidParameter;
    }
    return HostState::get().scene.disconnect(*source.hostNode(), source.path(), *destination.hostNode(),
                                             destination.path());
}

MObject findNode(const std::string& name) {
    Node* node = HostState::get().scene.find(name);
    return node != nullptr ? node->handle() : MObject();
}

MStatus deleteNode(const MObject& node) {
    // A handle that is null or holds something other than a node gives no Node here and is
    // refused.
    auto* hostNode = objectAs<Node>(node);
    return hostNode != nullptr ? HostState::get().scene.remove(*hostNode) : MStatus(MS::kInvalidParameter);
}

} // namespace wfhost
