/*
 * Gives typed attributes the tag that MFnTypedAttribute::create takes and attrType returns.
 */
#pragma once

// The kinds of data a typed attribute holds.
class MFnData {
public:
    enum Type {
        kInvalid,
        kNumeric,
        kPlugin,
        kPluginGeometry,
        kString,
        kMatrix,
        kStringArray,
        kDoubleArray,
        kFloatArray,
        kIntArray,
        kPointArray,
        kVectorArray,
        kComponentList,
        kMesh,
        kLattice,
        kNurbsCurve,
        kNurbsSurface,
        kSphere,
        kDynArrayAttrs,
        kDynSweptGeometry,
        kSubdSurface,
        kNObject,
        kNId,
        kAny,
        // Equals 24, the number of enumerators above it, so a new kind goes before it.
        kLast
    };
};
