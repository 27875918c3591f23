#pragma once

#include "nodes/PrimitiveMeshes.h"

#include <maya/MPxNode.h>

#include <initializer_list>

namespace wfhost {

// What the host's mesh creation nodes share: size and subdivision inputs that a scene sets by one setAttr,
// and an `output` mesh rebuilt whole from them, which a mesh shape's `inMesh` takes.
class PolyCreatorNode : public MPxNode {
protected:
    // A length in the UI unit, no less than 0.
    static MObject lengthAttribute(const char* longName, const char* shortName, double defaultValue);
    // A whole number no less than `minimum`.
    static MObject countAttribute(const char* longName, const char* shortName, int defaultValue, int minimum);
    // The mesh output; made first so that the inputs can be declared to affect it.
    static MObject outputAttribute();
    // Adds the inputs and the output, each input affecting the output.
    static MStatus addAttributes(std::initializer_list<const MObject*> inputs, const MObject& output);
    // Builds `mesh` into the output's data and marks it clean.
    static MStatus setOutput(MDataBlock& block, const MObject& output, const PrimitiveMesh& mesh);
};

} // namespace wfhost
