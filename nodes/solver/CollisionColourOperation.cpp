// Turns the vertex colours painted on the cloths' and colliders' meshes into collision-region classes: the
// solver node's `selfColorMap`, each collider's "collisionRegionMap" and the solver's region map.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/ColourPalette.h"

#include <maya/MColorArray.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnIntArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MPlugArray.h>

namespace {

PaintedColour paintedColour(const MColor& colour) {
    return {colour.r, colour.g, colour.b};
}

// The mesh's colours, one per vertex; empty for a mesh without colours or with another count, whose
// vertices then count as unpainted.
MColorArray vertexColours(const MObject& mesh) {
    MColorArray colours;
    const MFnMesh meshFn(mesh);
    if (!meshFn.getVertexColors(colours) || colours.length() != static_cast<unsigned>(meshFn.numVertices())) {
        colours.clear();
    }
    return colours;
}

// The first node the plug feeds that passes the test.
MObject firstDestination(const MPlug& source, MFn::Type type) {
    MPlugArray destinations;
    if (!source.isNull() && source.connectedTo(destinations, false, true)) {
        for (unsigned i = 0; i < destinations.length(); ++i) {
            if (destinations[i].node().apiType() == type) {
                return destinations[i].node();
            }
        }
    }
    return MObject();
}

// The mesh shape that shows the collider's output: fed by it directly or through one pass-through node.
MObject colliderShape(const MPlug& output) {
    MPlugArray destinations;
    output.connectedTo(destinations, false, true);
    for (unsigned i = 0; i < destinations.length(); ++i) {
        const MObject node = destinations[i].node();
        if (node.apiType() == MFn::kMesh) {
            return node;
        }
        if (node.apiType() == MFn::kMeshPassThrough) {
            const MObject shape = firstDestination(namedPlug(node, "output"), MFn::kMesh);
            if (!shape.isNull()) {
                return shape;
            }
        }
    }
    return MObject();
}

MObject intArrayData(const std::vector<int>& values) {
    return MFnIntArrayData().create(MIntArray(values.data(), static_cast<unsigned>(values.size())));
}

} // namespace

bool wfSolver::updateCollisionColorMap() {
    if (!hasSolver()) {
        return false;
    }
    // Unpainted vertices, and cloths whose output mesh cannot be found, keep class 0.
    MColorArray colours(meshRecord.points.length(), MColor(0.0f, 0.0f, 0.0f, 1.0f));
    forEachMergedCloth(*this, MDGContext::fsNormal, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MFnDependencyNode clothFn(cloth);
        if (clothFn.typeId() != wfCloth::id) {
            return;
        }
        const MObject shape = static_cast<const wfCloth*>(clothFn.userNode())->findOutputShape();
        if (shape.isNull() || shape.apiType() != MFn::kMesh) {
            return;
        }
        const MColorArray shapeColours = vertexColours(shape);
        if (shapeColours.length() != 0 && shapeColours.length() == static_cast<unsigned>(entry.vertexCount)) {
            for (unsigned k = 0; k < shapeColours.length(); ++k) {
                colours[static_cast<unsigned>(entry.vertexOffset) + k] = shapeColours[k];
            }
        }
    });
    // One palette for the cloths and the colliders, so that one colour is one region on all of them.
    ColourPalette palette;
    std::vector<int> ids(colours.length());
    for (unsigned v = 0; v < colours.length(); ++v) {
        ids[v] = palette.classOf(paintedColour(colours[v]));
    }
    MPlug(thisMObject(), selfColorMap).setValue(intArrayData(ids));

    const MPlug colliderArray(thisMObject(), collider);
    for (unsigned i = 0; i < colliderArray.numElements(); ++i) {
        const MObject node = sourceNodeOf(colliderArray.elementByPhysicalIndex(i));
        const MPlug output = node.isNull() ? MPlug() : namedPlug(node, "output");
        MPlug regionMap = node.isNull() ? MPlug() : namedPlug(node, "collisionRegionMap");
        const MObject shape = output.isNull() || regionMap.isNull() ? MObject() : colliderShape(output);
        if (shape.isNull()) {
            continue;
        }
        const MColorArray shapeColours = vertexColours(shape);
        std::vector<int> regions(static_cast<std::size_t>(MFnMesh(shape).numVertices()), 0);
        for (unsigned j = 0; j < shapeColours.length(); ++j) {
            regions[j] = palette.classOf(paintedColour(shapeColours[j]));
        }
        regionMap.setValue(intArrayData(regions));
    }
    solverApi->setCollisionRegionMap(ids);
    return true;
}
