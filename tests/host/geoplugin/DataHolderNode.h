#pragma once

#include <maya/MPxNode.h>

// Holds one value of every data kind the scene files store: plug-in geometry data, a mesh, a curve, an int
// array, a double array, a vector array, a string and a matrix, each storable.
class DataHolderNode : public MPxNode {
public:
    static const MTypeId id;
    static void* creator() { return new DataHolderNode(); }
    static MStatus initialize();

    static MObject payload;
    static MObject mesh;
    static MObject curve;
    static MObject indices;
    static MObject weights;
    static MObject offsets;
    static MObject label;
    static MObject placement;
};
