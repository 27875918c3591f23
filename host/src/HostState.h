#pragma once

#include <maya/MGlobal.h>

#include <csignal>

#include <wfhost/MessageLog.h>

#include "eval/Evaluator.h"
#include "graph/Scene.h"
#include "graph/TypeRegistry.h"
#include "plugins/CommandRegistry.h"
#include "plugins/PluginRegistry.h"

namespace wfhost {

// The host of this process: its types, scene, evaluator, message log and session state. The shared
// library holds one, so a plug-in and the program that loads it see the same host.
class HostState {
public:
    static HostState& get();

    TypeRegistry types;
    Scene scene{types};
    Evaluator evaluator;
    CommandRegistry commands;
    PluginRegistry plugins;
    std::vector<Message> log;
    bool echo = false;
    MGlobal::MMayaState mayaState = MGlobal::kInteractive;
    bool playing = false;
    bool interruptRequested = false;
    int computations = 0;
    // An interrupt scheduled by requestInterruptAt: the outermost computations still to begin before the
    // one it fires in (0 once that one runs), and the polls of that one still to come.
    int computationsBeforeInterrupt = -1;
    int pollsBeforeInterrupt = 0;
    // Set when a computation reported an interrupt request; taken by takeInterruptNotice.
    bool interruptNoticed = false;
    // Set by a signal handler (requestInterruptFromSignal), so nothing but a plain flag.
    inline static volatile std::sig_atomic_t signalledInterrupt = 0;
    // The scene file that "file -save" writes; empty for an untitled scene.
    std::string sceneFile;
    // Above zero while a scene file is read: setAttr may then restore values that a user cannot set.
    int readingScene = 0;
    // Whether moving the current time evaluates the displayed geometry, as a viewport redraws it.
    bool displayRefresh = true;

    // The node that ".attribute" names in scripts: the last one created, or the one "select -ne" chose.
    Node* currentNode() const;
    void setCurrentNode(Node* node);

private:
    HostState() = default;
    bool started_ = false;
    std::weak_ptr<HostObject> currentNode_;
};

} // namespace wfhost
