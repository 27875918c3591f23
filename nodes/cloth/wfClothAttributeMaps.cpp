// The attribute map file of a cloth: its 23 per-vertex maps in map order, n doubles each, nothing else.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/ClothMaps.h"
#include "nodes/cloth/PluginFiles.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MPlug.h>

#include <cstdint>
#include <vector>

bool wfCloth::openAttributeMaps(MString fileName) {
    const unsigned vertexCount = meshRecord.points.length();
    std::vector<double> maps;
    if (!readDoublesExactly(fileName.asChar(), std::uint64_t{kClothMapCount} * vertexCount, maps)) {
        return false;
    }
    for (int i = 0; i < kClothMapCount; ++i) {
        const MDoubleArray values(maps.data() + std::size_t{vertexCount} * static_cast<std::size_t>(i),
                                  vertexCount);
        MPlug(thisMObject(), *clothMaps()[i].map).setValue(MFnDoubleArrayData().create(values));
    }
    return true;
}

bool wfCloth::saveAttributeMaps(MString fileName) const {
    const unsigned vertexCount = meshRecord.points.length();
    std::vector<double> maps;
    maps.reserve(std::size_t{kClothMapCount} * vertexCount);
    for (const ClothMap& map : clothMaps()) {
        const MDoubleArray values =
            MFnDoubleArrayData(MPlug(thisMObject(), *map.map).asMObject(MDGContext::fsNormal)).array();
        if (values.length() != vertexCount) {
            return false;
        }
        maps.insert(maps.end(), values.begin(), values.end());
    }
    // Written whole under a temporary name and renamed, so that a failed save leaves the old file intact.
    return !writeFileAtomically(fileName.asChar(), {std::as_bytes(std::span(maps))});
}
