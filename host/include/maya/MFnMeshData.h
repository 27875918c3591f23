#pragma once

#include <maya/MFnGeometryData.h>

// Makes mesh data objects, which a mesh function set then fills (MFnMesh::create with the object as owner).
class MFnMeshData : public MFnGeometryData {
public:
    MFnMeshData() = default;
    explicit MFnMeshData(const MObject& data, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kMeshData; }

    // A new, empty mesh data object; the function set attaches to it.
    MObject create(MStatus* status = nullptr);
};
