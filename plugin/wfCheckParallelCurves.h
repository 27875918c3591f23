#pragma once

#include <maya/MPxCommand.h>

// Tells whether the named curves are all straight and parallel to the first (in either direction, within
// the host's parallel test at 0.1); names that match nothing and objects without a shape are left out.
// Takes exactly one string array; fails silently otherwise.
class wfCheckParallelCurves : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
