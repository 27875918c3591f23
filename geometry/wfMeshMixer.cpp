// The mesh mixer node: a per-vertex weighted mean of up to five meshes.
#include "geometry/wfMeshMixer.h"

#include "geometry/HostArrayConversions.h"
#include "geometry/MeshBlend.h"
#include "geometry/NodeSetup.h"

#include <maya/MDataBlock.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MPlugArray.h>
#include <maya/MPointArray.h>

#include <cmath>
#include <string>

// Evaluation runs in two passes. The first picks the inputs that take part: connected, with a
// positive finite weight, and with the vertex count of the first usable mesh, whose copy becomes
// the output. The second fetches the weight maps for those inputs alone, blends the positions and
// writes them into the copy. The weights are found through attribute aliases at run time, so
// setDependentsDirty has to pass on their changes.
const MTypeId wfMeshMixer::id(0xF0017);
MObject wfMeshMixer::inMesh[kInputCount];
MObject wfMeshMixer::weightMap[kInputCount];
MObject wfMeshMixer::outMesh;

namespace {

// Joins stem and number, so "inMesh" and 1 give "inMesh1". Attributes and aliases count from 1,
// while the arrays count from 0.
MString numbered(const char* stem, int number) {
    return MString((stem + std::to_string(number)).c_str());
}

// The input's map when it has one value per vertex; otherwise n ones, which are also written back so that
// the node holds a map of the right length from then on.
std::vector<double> repairedMap(MDataBlock& block, const MObject& attribute, std::size_t vertexCount) {
    MDataHandle handle = block.inputValue(attribute);
    const MObject data = handle.data();
    std::vector<double> map;
    // A map that was never set has no data; it stays empty here and is then replaced by ones
    // below.
    if (!data.isNull()) {
        map = makeVectorFromDoubleArray(MFnDoubleArrayData(data).array());
    }
    // A map of 5 values on a mesh of 8 vertices is replaced as a whole by 8 ones; the 5 old values
    // are not kept.
    if (map.size() != vertexCount) {
        map.assign(vertexCount, 1.0);
        MDoubleArray ones;
        vectorToDoubleArray(map, ones, true);
        handle.set(MFnDoubleArrayData().create(ones));
    }
    return map;
}

} // namespace

void* wfMeshMixer::creator() {
    return new wfMeshMixer();
}

MStatus wfMeshMixer::initialize() {
    MFnTypedAttribute typed;
    MStatus status;
    for (int i = 0; i < kInputCount; ++i) {
        inMesh[i] = typed.create(numbered("inMesh", i + 1), numbered("in", i + 1), MFnData::kMesh, &status);
        if (!status) {
            status.perror("ERROR creating Discretizer curve attribute");
            return status;
        }
        typed.setReadable(false);
        status = addAttributesInOrder({&inMesh[i]});
        if (!status) {
            return status;
        }
        weightMap[i] =
            typed.create(numbered("weightMap", i + 1), numbered("wmap", i + 1), MFnData::kDoubleArray);
        typed.setHidden(true);
        addAttribute(weightMap[i]);
    }
    outMesh = typed.create("outMesh", "out", MFnData::kMesh, &status);
    if (!status) {
        status.perror("ERROR creating Discretizer mesh attribute");
        return status;
    }
    typed.setWritable(false);
    status = addAttributesInOrder({&outMesh});
    // Affects relations need attributes that are already on the node, so this loop runs after
    // outMesh has been added. It stops at the first failure and returns that status.
    for (int i = 0; status && i < kInputCount; ++i) {
        status = declareAffects({&inMesh[i], &weightMap[i]}, outMesh);
    }
    return status;
}

MStatus wfMeshMixer::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outMesh) {
        return MS::kUnknownParameter;
    }
    const MFnDependencyNode node(thisMObject());
    const MString nodeName = name();
    std::vector<BlendInput> inputs;
    std::vector<int> inputIndices;
    MObject output;
    std::size_t vertexCount = 0;
    for (int i = 0; i < kInputCount; ++i) {
        double weight = 0.0;
        MObject weightAttribute;
        // Without an alias such as "weight1" the weight stays 0, and the input is left out without
        // an error.
        if (node.findAlias(numbered("weight", i + 1), weightAttribute)) {
            MStatus status;
            MDataHandle handle = block.inputValue(weightAttribute, &status);
            if (!status) {
                return reportNodeError(status, nodeName, ": ERROR in getting weights");
            }
            weight = handle.asDouble();
        }
        // A weight that is negative or not finite takes no part, like a weight of 0.
        if (!(weight > 0.0 && std::isfinite(weight)) || !MPlug(thisMObject(), inMesh[i]).isConnected()) {
            continue;
        }
        const MObject mesh = block.inputValue(inMesh[i]).asMesh();
        const MFnMesh meshFn(mesh);
        // The count is held at 0 or above before the cast, because a negative value would turn
        // into a huge unsigned one.
        const auto count = static_cast<std::size_t>(std::max(meshFn.numVertices(), 0));
        if (vertexCount == 0) {
            // The first input that takes part gives the topology; one without vertices gives way to the next.
            output = MFnMeshData().create();
            // The copy supplies the topology; its points are overwritten once the blend is known.
            MFnMesh().copy(mesh, output);
            vertexCount = count;
            // Drops earlier inputs without vertices. While vertexCount is still 0 nothing else can
            // be in the lists, so no usable input is lost.
            inputs.clear();
            inputIndices.clear();
        } else if (count != vertexCount) {
            continue;
        }
        MPointArray points;
        meshFn.getPoints(points, MSpace::kObject);
        // The map stays empty until the selection is complete. inputIndices grows in step with
        // inputs and remembers which attribute each entry came from.
        inputs.push_back({weight, {}, makeVectorFromPointArray(points)});
        inputIndices.push_back(i);
    }
    // With nothing to blend, no new value is set; the plug is only marked clean, so it is not
    // computed again until something dirties it.
    if (inputs.empty()) {
        return block.setClean(plug);
    }
    // Repairing a map writes to the node, so it is done only for inputs that take part. If inputs
    // 1 and 3 have 8 vertices and input 2 has 5, inputIndices is {0, 2} and the second map stays
    // untouched.
    for (std::size_t k = 0; k < inputs.size(); ++k) {
        inputs[k].map = repairedMap(block, weightMap[inputIndices[k]], vertexCount);
    }
    MPointArray blended;
    vectorToPointArray(blendPositions(inputs, vertexCount), blended);
    MFnMesh(output).setPoints(blended, MSpace::kObject);

    return setOutputAndClean(block, plug, outMesh, output, nodeName);
}

MStatus wfMeshMixer::setDependentsDirty(const MPlug& plug, MPlugArray& affected) {
    const MString alias = MFnDependencyNode(thisMObject()).plugsAlias(plug);
    // The end index of substring is inclusive, so 0 to 5 gives the six letters of "weight"; the
    // length test keeps shorter aliases out. The match is on the prefix alone, so "weight12" also
    // dirties the output, although compute reads just 1 to 5.
    if (alias.length() >= 6 && alias.substring(0, 5) == MString("weight")) {
        affected.append(MPlug(thisMObject(), outMesh));
    }
    return MS::kSuccess;
}
