#pragma once

#include <maya/MMatrix.h>

#include "data/DataObject.h"
#include "geometry/NurbsCurve.h"
#include "geometry/PolyMesh.h"

#include <memory>
#include <optional>

namespace wfhost {

// Geometry data: what a shape's outputs carry. A shape's world output attaches the shape's world matrix,
// through which points are asked for in world space.
class GeometryObject : public DataObject {
public:
    bool hasFn(MFn::Type type) const override {
        return DataObject::hasFn(type) || type == MFn::kGeometryData;
    }

    std::optional<MMatrix> matrix;
};

// Geometry data holding one shape of type T. Objects made from one another share the shape until one of
// them is edited. The scene forms carry the shape (an empty object writes nothing) but not the matrix,
// which only world outputs attach and which scenes do not store.
template <typename T, MFn::Type kind> class SharedGeometryObject : public GeometryObject {
public:
    MFn::Type apiType() const override { return kind; }
    std::string sceneTypeName() const override;
    bool fits(const Attribute& attribute) const override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus readASCII(const MArgList& tokens, unsigned& lastElement) override;
    MStatus writeBinary(std::ostream& out) override;
    MStatus readBinary(std::istream& in, unsigned length) override;

    const T* geometry() const { return geometry_.get(); }
    // The shape, made this object's own first when it is shared; null while none was created.
    T* editable() {
        if (geometry_ && geometry_.use_count() > 1) {
            geometry_ = std::make_shared<T>(*geometry_);
        }
        return geometry_.get();
    }
    // Shares another object's shape (or sets a new one) without copying it.
    void set(std::shared_ptr<T> geometry) { geometry_ = std::move(geometry); }
    const std::shared_ptr<T>& shared() const { return geometry_; }

private:
    std::shared_ptr<T> geometry_;
};

using MeshDataObject = SharedGeometryObject<PolyMesh, MFn::kMeshData>;
using CurveDataObject = SharedGeometryObject<NurbsCurve, MFn::kNurbsCurveData>;

} // namespace wfhost
