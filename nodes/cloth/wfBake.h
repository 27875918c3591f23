#pragma once

#include <maya/MPxCommand.h>

// The bake command: writes the vertex positions of an animated mesh over a range of frames, as one bake
// file for the cache node's single-file mode or, with "-p", as per-frame state files with velocities.
class wfBake : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
