// The mesh a cloth outputs: the record's topology as its mode and the output options choose, its UVs, the
// strain colours, and the display overrides of the mesh shape it feeds.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/OutputMeshLayout.h"

#include <maya/MColorArray.h>
#include <maya/MDagPath.h>
#include <maya/MDoubleArray.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

namespace {

// Strain s shows as (s + 0.5, 0.5 - s, 0.5 - s): grey without strain, red stretched, cyan compressed. The
// colours are not clamped, so that the viewport shows how far a value lies outside the range.
void setStrainColours(MFnMesh& mesh, const MDoubleArray& strain) {
    MColorArray colours(strain.length());
    MIntArray vertices(strain.length());
    for (unsigned i = 0; i < strain.length(); ++i) {
        const double s = strain[i];
        colours[i] = MColor(static_cast<float>(s + 0.5), static_cast<float>(0.5 - s),
                            static_cast<float>(0.5 - s), 1.0f);
        vertices[i] = static_cast<int>(i);
    }
    mesh.setVertexColors(colours, vertices);
}

} // namespace

MStatus wfCloth::buildOutputMesh(MObject& meshData, const MDGContext& context) {
    const MObject node = thisMObject();
    const bool showInternal = MPlug(node, showInternalMesh).asBool(context);
    const int option = MPlug(node, panelMeshOutputMode).asInt(context);
    const std::optional<OutputMeshLayout> layout = outputMeshLayout(meshRecord, option, showInternal);
    MFnMesh mesh;
    const MStatus status = createLayoutMesh(meshRecord, layout, name(), meshData, mesh);
    if (!status) {
        return status;
    }
    if (layout->strainColours && MPlug(node, showStrain).asBool(context)) {
        const MDoubleArray strain = MFnDoubleArrayData(MPlug(node, strainMap).asMObject(context)).array();
        // The map is saved with the scene and can be left from another mesh: it colours only at its size.
        if (strain.length() == meshRecord.points.length()) {
            setStrainColours(mesh, strain);
        }
    }
    const MObject outputShape = findOutputShape();
    if (!outputShape.isNull()) {
        const bool clothActive = MPlug(node, active).asBool(MDGContext::fsNormal);
        const MFnDependencyNode shape(outputShape);
        shape.findPlug("overrideEnabled").setValue(clothActive ? 0 : 1);
        shape.findPlug("overrideShading").setValue(clothActive ? 1 : 0);
    }
    return MS::kSuccess;
}

MObject wfCloth::findOutputShape() const {
    MStringArray downstream;
    const MString clothPath = MFnDagNode(thisMObject()).fullPathName();
    MGlobal::executeCommand("listHistory -f 1 -bf \"" + clothPath + "\"", downstream, false, false);
    MSelectionList nodes;
    for (const MString& nodeName : downstream) {
        nodes.add(nodeName);
    }
    for (unsigned i = 0; i < nodes.length(); ++i) {
        MDagPath path;
        if (nodes.getDagPath(i, path) && path.extendToShape() && path.apiType() == MFn::kMesh) {
            return path.node();
        }
    }
    return MObject::kNullObj;
}
