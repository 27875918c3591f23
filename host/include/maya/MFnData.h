#pragma once

#include <maya/MFnBase.h>

// The base of the data function sets, and the kinds of data a typed attribute holds.
class MFnData : public MFnBase {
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
        kLast
    };

    MFnData() = default;
    explicit MFnData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kData; }
    // Attaches to a data object of the function set's kind; anything else leaves it unattached.
    MStatus setObject(const MObject& object) override;
};
