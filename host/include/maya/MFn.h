#pragma once

// The kinds of object a handle can refer to. A kind also answers for the kinds it refines (a plug-in
// locator node is a DAG node and a dependency node).
class MFn {
public:
    enum Type {
        kInvalid,
        kBase,
        kNamedObject,
        kDependencyNode,
        kDagNode,
        kTransform,
        kTime,
        kAnimCurve,
        kAnimCurveTimeToDistance,
        kAnimCurveTimeToAngular,
        kAnimCurveTimeToUnitless,
        kPluginDependNode,
        kPluginLocatorNode,
        kPluginShape,
        kPluginManipContainer,
        kAttribute,
        kNumericAttribute,
        kTypedAttribute,
        kUnitAttribute,
        kEnumAttribute,
        kMessageAttribute,
        kCompoundAttribute,
        kMatrixAttribute,
        kData,
        kStringData,
        kMatrixData,
        kNumericData,
        kIntArrayData,
        kDoubleArrayData,
        kVectorArrayData,
        kPointArrayData,
        kStringArrayData,
        kPluginData,
        kPluginGeometryData,
        kMeshData,
        kNurbsCurveData,
        kMesh,
        kNurbsCurve,
        kComponent,
        kPlugin,
        kSingleIndexedComponent,
        kMeshVertComponent,
        kMeshEdgeComponent,
        kMeshPolygonComponent,
        kGeometryData,
        kManipulator3D,
        kDirectionManip,
        // A dependency node that hands its input mesh on unchanged, as an intermediate step of a chain that
        // ends in a shown mesh.
        kMeshPassThrough,
        // The host's mesh creation nodes.
        kPolyPlane,
        kPolySphere,
        kPolyCone,
        kLast
    };
};
