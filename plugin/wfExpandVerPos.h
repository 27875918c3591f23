#pragma once

#include <maya/MPxCommand.h>

// Lists the world positions of the selected vertices ("-v", the default), or of both ends of each selected
// edge ("-e"), of the first mesh with selected components, as one string: the count of points, then x, y
// and z of each.
class wfExpandVerPos : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
