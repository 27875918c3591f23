#pragma once

#include <maya/MPxCommand.h>

// Tells whether the mesh named by the first argument is made of triangles only: 1 or 0 (1 for a mesh
// without polygons).
class wfIsTriangular : public MPxCommand {
public:
    static void* creator();
    MStatus doIt(const MArgList& arguments) override;
};
