#pragma once

#include <maya/MPxNode.h>

// Blends up to five meshes of one vertex count into one: each vertex the weighted mean of the inputs'
// vertices, weighted per input by the value of the attribute aliased "weight1" to "weight5" and per vertex by
// the input's weight map. The output keeps the topology and UVs of the first input that takes part.
class wfMeshMixer : public MPxNode {
public:
    static constexpr int kInputCount = 5;
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;
    // A change of any plug aliased "weight..." dirties the output, as the weights are not attributes of
    // the node type and have no affects relation of their own.
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override;

    static MObject inMesh[kInputCount];
    static MObject weightMap[kInputCount];
    static MObject outMesh;
};
