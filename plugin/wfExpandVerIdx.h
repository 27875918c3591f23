#pragma once

#include <maya/MPxCommand.h>

// Lists the indices of the selected mesh vertices ("-v", the default) or edges ("-e") of the first mesh
// with selected components, or the vertex indices of every such mesh one after the other ("-s"), as one
// string: the count, then each index.
class wfExpandVerIdx : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
