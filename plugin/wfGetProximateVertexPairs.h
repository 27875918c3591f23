#pragma once

#include <maya/MPxCommand.h>

// Lists the pairs of vertices of the selected meshes that lie within a distance ("-t", default 1e-6) of
// each other, as vertex names ("|group|shape.vtx[3]"), two entries per pair; "-b on" takes only boundary
// vertices, "-s on" only pairs between different meshes. Each mesh counts once however often it is
// selected. Fails silently when nothing can be searched or a flag's value cannot be read.
class wfGetProximateVertexPairs : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
