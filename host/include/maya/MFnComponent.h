#pragma once

#include <maya/MFnBase.h>

// Works on a component: a set of elements (vertices, edges, polygons) of one piece of geometry.
class MFnComponent : public MFnBase {
public:
    MFnComponent() = default;
    explicit MFnComponent(const MObject& component, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kComponent; }
    MStatus setObject(const MObject& object) override;

    int elementCount(MStatus* status = nullptr) const;
    bool isEmpty(MStatus* status = nullptr) const { return elementCount(status) == 0; }
    MFn::Type componentType(MStatus* status = nullptr) const;
};
