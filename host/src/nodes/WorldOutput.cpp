/*
 * Last step of a shape's compute: the world matrix is attached to the geometry before it is
 * published through an array builder.
 */
#include "nodes/WorldOutput.h"

#include <maya/MPlug.h>

#include "graph/BaseAttributes.h"

namespace wfhost {

void setWorldOutput(MDataBlock& block, const MObject& shape, const MObject& worldArray,
                    const std::shared_ptr<GeometryObject>& data) {
    const MPlug worldMatrix(shape, handleOf(*BaseAttributes::get().worldMatrix));
    data->matrix = block.inputValue(worldMatrix.elementByLogicalIndex(0)).asMatrix();
    MArrayDataHandle array = block.outputArrayValue(worldArray);
    MArrayDataBuilder builder = array.builder();
    builder.addElement(0).set(MObject(data));
    array.set(builder);
    // The elements and the array attribute are marked separately; an output left dirty would be
    // computed again.
    array.setAllClean();
    block.setClean(worldArray);
}

} // namespace wfhost
