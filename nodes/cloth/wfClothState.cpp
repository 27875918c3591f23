// The clothState output: the stored state of the evaluated time, which the solver node shows instead of
// simulating that frame, or nothing when the frame is not stored.
#include "nodes/cloth/wfCloth.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/cloth/ClothFrames.h"
#include "nodes/cloth/StateFiles.h"
#include "nodes/cloth/StateSampling.h"

#include <maya/MDataBlock.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>

MStatus wfCloth::computeClothState(const MPlug& plug, MDataBlock& block) {
    resolveCacheNaming(block);
    const MDGContext context = block.context();
    if (!context.isNormal()) {
        // The members keep this context's frame until the next naming.
        const FramePlace place = placeInFrames(startFrame, context.getTime().value());
        frameOffset = place.frameOffset;
        frameFraction = place.frameFraction;
    }
    const int vertexCount = static_cast<int>(meshRecord.points.length());
    StateSequence stored;
    StateVector state;
    const bool offered = vertexCount > 0 && cacheBaseName.length() > 0 &&
                         stateFileExists(vertexCount, cacheBaseName.str(), startFrame, frameOffset) &&
                         readStateFiles(vertexCount, stored, cacheBaseName.str(), startFrame, frameOffset) &&
                         sampleStateSequence(stored, state, 1.0 - frameFraction);
    // Both branches write the evaluation's own block: a write through the plugs would land in the normal
    // context while the solver node asks at another time.
    if (offered) {
        MDoubleArray values;
        vectorToDoubleArray(state, values, true);
        block.outputValue(clothStateNumVertices).setInt(vertexCount);
        block.outputValue(clothStateNumSubframes).setInt(1);
        block.outputValue(clothStateVector).set(MFnDoubleArrayData().create(values));
    } else {
        block.outputValue(clothStateNumVertices).setInt(0);
        block.outputValue(clothStateNumSubframes).setInt(0);
        block.outputValue(clothStateVector).set(MObject::kNullObj);
    }
    for (const MObject* attribute : {&clothStateNumVertices, &clothStateNumSubframes, &clothStateVector}) {
        block.setClean(*attribute);
    }
    block.setClean(plug);
    return MS::kSuccess;
}
