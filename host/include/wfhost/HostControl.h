#pragma once

#include <maya/MGlobal.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTime.h>

namespace wfhost {

// Controls that the user or the command line exercises in a real host, for tests and the command line.

// Deletes every node and starts a new scene (as "file -f -new").
void resetScene();
// Requests an interrupt of the running or next interruptible computation.
void requestInterrupt();
// Schedules an interrupt request that fires at the `poll`-th interrupt poll of the `computation`-th
// outermost interruptible computation to begin from now (both counted from 1); replaces an earlier schedule.
// A computation below 1 cancels the schedule.
void requestInterruptAt(int computation, int poll);
// As requestInterrupt, safe to call from a signal handler: the request is taken at the next poll.
void requestInterruptFromSignal();
// Whether a computation has been interrupted since the last call: some computation polled and found the
// request. Clears the notice.
bool takeInterruptNotice();
// Starts or stops playback as MAnimControl::isPlaying reports it.
void setPlaying(bool playing);
void setMayaState(MGlobal::MMayaState state);
// Whether moving the current time (`currentTime`, MGlobal::viewFrame, MAnimControl::setCurrentTime) then
// evaluates every displayed mesh shape's output, as an interactive host's viewport redraws it; on unless
// turned off. Opening a scene or starting a new one keeps the setting.
void setDisplayRefresh(bool on);

} // namespace wfhost

#include <maya/MTypeId.h>

#include <optional>
#include <string>
#include <vector>

namespace wfhost {

// Loads a plug-in by path or by name on the plug-in search path; `error` tells why a load failed. A module
// that exports no MApiVersion, or one newer than the host's API version, is refused.
MStatus loadPlugin(const std::string& nameOrPath, std::string& error);
// The host API version that plug-in modules are checked against: 201500 unless set.
void setHostApiVersion(int version);
// What a loaded plug-in said about itself and what it registered, in registration order.
struct PluginRegistrations {
    std::string vendor;
    std::string version;
    // The module's MApiVersion; empty for a plug-in linked into the program.
    std::string moduleApiVersion;
    std::vector<MTypeId> dataTypes;
    std::vector<MTypeId> nodeTypes;
    std::vector<std::string> commands;
    // The procedures named to registerUI: creation, deletion, and the two batch-mode ones.
    std::vector<std::string> userInterface;
};
// Nothing when no plug-in of that name is loaded.
std::optional<PluginRegistrations> pluginRegistrations(const std::string& name);
// The names of every node type, data type and command the host knows, its own included.
std::vector<std::string> registeredNames();
// Loads a plug-in whose entry points are linked into the program.
MStatus loadLinkedPlugin(const std::string& name, MStatus (*initialize)(MObject),
                         MStatus (*uninitialize)(MObject), std::string& error);
MStatus unloadPlugin(const std::string& name, std::string& error);
bool isPluginLoaded(const std::string& name);
void addPluginSearchFolder(const std::string& folder);

} // namespace wfhost

#include <maya/MPlug.h>

namespace wfhost {

// Connects two plugs as "connectAttr" does; the destination is dirtied.
MStatus connectPlugs(const MPlug& source, const MPlug& destination);
MStatus disconnectPlugs(const MPlug& source, const MPlug& destination);
// The node with this name, or a null object.
MObject findNode(const std::string& name);
// Deletes a node as "delete" does.
MStatus deleteNode(const MObject& node);
// The node type whose nodes "wfHasCloth" answers: "wfClothShape", or a test's own registration of the cloth.
void setClothShapeType(const std::string& typeName);

} // namespace wfhost
