// The cloth shape node: creation, its life in the graph and the refilling of its per-vertex maps.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/ClothMaps.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>

#include <new>

const MTypeId wfCloth::id(0xF0027);

void* wfCloth::creator() {
    return new (std::nothrow) wfCloth;
}

// A cloth goes with its last input or its last output: it means nothing without its mesh or its solver.
void wfCloth::postConstructor() {
    setExistWithoutOutConnections(false);
    setExistWithoutInConnections(false);
}

void wfCloth::warn(const char* text) const {
    MGlobal::displayWarning(name() + text);
}

// A map that cannot be read counts as empty and is refilled; a failed write leaves that map as it was.
void wfCloth::initMaps(bool all) {
    const unsigned vertexCount = meshRecord.points.length();
    const MObject node = thisMObject();
    for (int i = 0; i < kClothMapCount; ++i) {
        MPlug plug(node, *clothMaps()[i].map);
        const MFnDoubleArrayData current(plug.asMObject());
        if (!all && current.length() == vertexCount) {
            continue;
        }
        MFnDoubleArrayData refilled;
        plug.setValue(refilled.create(MDoubleArray(vertexCount, mapNeutralValues[i])));
    }
}
