#pragma once

#include <maya/MPxCommand.h>

// The script command that acts on one solver or cloth node by name ("-n" node, "-c" sub-command, "-a"
// argument), reads or sets the plug-in's thread count ("-t") and reports the plug-in's version ("-ver").
class wfCommand : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
