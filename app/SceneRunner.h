#pragma once

#include "app/SceneOptions.h"

// Runs a scene as the host would in batch mode: opens it (which loads the plug-ins it requires), steps the
// current time from the start frame to the end frame (the host then evaluates every displayed mesh, unless
// told not to), and at every frame prints the value of each plug it is told to pull ("frame 3:
// node.attribute = value"). The host's messages are printed as they come.
// A computation of a frame that the user interrupts (Ctrl-C, or --interrupt-at) ends the run: nothing is
// written for that frame, "interrupted at frame F" is printed and the status is kInterruptedStatus.
// Returns the process's exit status: 0, or 1 when the scene does not open or a plug cannot be pulled.
int runScene(const SceneOptions& options);

inline constexpr int kInterruptedStatus = 3;

// The command line's entry: parses the options and runs the scene; 2 for a command line that does not fit.
int runSceneCommandLine(int argc, const char* const argv[]);
