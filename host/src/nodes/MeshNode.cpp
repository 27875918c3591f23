/*
 * Implements the mesh shape's evaluation: the incoming mesh, moved by sparse per-vertex offsets,
 * is published once in local form and once for world space. Both outputs are produced by the same
 * compute call and refer to one PolyMesh, which is the input's own unless an offset really moves a
 * vertex.
 */
#include "nodes/MeshNode.h"

#include <maya/MDataBlock.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnTypedAttribute.h>

#include "geometry/GeometryObjects.h"
#include "graph/BaseAttributes.h"
#include "nodes/WorldOutput.h"

namespace wfhost {

MObject MeshNode::inMesh;
MObject MeshNode::outMesh;
MObject MeshNode::worldMesh;
MObject MeshNode::pnts;

namespace {

MObject meshAttribute(const char* longName, const char* shortName, bool output) {
    MFnTypedAttribute fn;
    MObject attribute = fn.create(longName, shortName, MFnData::kMesh);
    if (output) {
        fn.setWritable(false);
        fn.setStorable(false);
    }
    return attribute;
}

// The mesh of `input` with the offsets in `offsets` added; the input's own mesh when no offset moves it.
std::shared_ptr<PolyMesh> offset(const MeshDataObject& input, MArrayDataHandle offsets) {
    const std::shared_ptr<PolyMesh>& mesh = input.shared();
    std::shared_ptr<PolyMesh> moved;
    // A null mesh ends the loop at once and is returned as it is. The element's logical index is
    // the vertex number, so only vertices with an offset need an element.
    for (unsigned i = 0; mesh && i < offsets.elementCount(); ++i, offsets.next()) {
        const unsigned vertex = offsets.elementIndex();
        const MVector offset = offsets.inputValue().asVector();
        if (vertex >= mesh->points().size() || offset == MVector::zero) {
            continue;
        }
        // The input's mesh is shared with its producer and must not be changed, so the first
        // effective offset makes a copy and later ones reuse it. On an 8-vertex mesh, offsets at 2
        // and 900 copy once and move only vertex 2.
        if (!moved) {
            moved = std::make_shared<PolyMesh>(*mesh);
        }
        moved->setPoint(static_cast<int>(vertex), moved->points()[vertex] + offset);
    }
    return moved ? moved : mesh;
}

} // namespace

MStatus MeshNode::initialize() {
    inMesh = meshAttribute("inMesh", "i", false);
    outMesh = meshAttribute("outMesh", "o", true);
    worldMesh = meshAttribute("worldMesh", "w", true);
    MFnTypedAttribute(worldMesh).setArray(true);
    MFnNumericAttribute numeric;
    const MObject x = numeric.create("pntx", "px", MFnNumericData::kDouble, 0.0);
    const MObject y = numeric.create("pnty", "py", MFnNumericData::kDouble, 0.0);
    const MObject z = numeric.create("pntz", "pz", MFnNumericData::kDouble, 0.0);
    pnts = numeric.create("pnts", "pt", x, y, z);
    // Acts on `pnts`, the attribute created last, and not on its x, y and z children.
    numeric.setArray(true);
    for (const MObject* attribute : {&inMesh, &outMesh, &worldMesh, &pnts}) {
        const MStatus status = addAttribute(*attribute);
        if (!status) {
            return status;
        }
    }
    // The world matrix affects only `worldMesh`, so moving the shape does not dirty `outMesh`.
    const MObject worldMatrix = handleOf(*BaseAttributes::get().worldMatrix);
    for (const MObject* source : {&inMesh, &pnts}) {
        attributeAffects(*source, outMesh);
        attributeAffects(*source, worldMesh);
    }
    attributeAffects(worldMatrix, worldMesh);
    return MS::kSuccess;
}

MStatus MeshNode::compute(const MPlug& plug, MDataBlock& block) {
    if (plug != outMesh && plug != worldMesh) {
        return MS::kUnknownParameter;
    }
    auto output = std::make_shared<MeshDataObject>();
    // When the input holds no mesh data the output still gets a data object, one with no mesh set.
    if (const auto* input = objectAs<MeshDataObject>(block.inputValue(inMesh).data())) {
        output->set(offset(*input, block.inputArrayValue(pnts)));
    }
    block.outputValue(outMesh).set(MObject(output));
    block.setClean(outMesh);

    // A second data object wraps the same mesh, which keeps what belongs to the world output off
    // the one already given to `outMesh`.
    auto world = std::make_shared<MeshDataObject>();
    world->set(output->shared());
    setWorldOutput(block, thisMObject(), worldMesh, world);
    return MS::kSuccess;
}

} // namespace wfhost
