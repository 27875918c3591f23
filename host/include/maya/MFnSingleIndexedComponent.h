#pragma once

#include <maya/MFnComponent.h>
#include <maya/MIntArray.h>

// Makes and reads components whose elements are single indices (mesh vertices, edges and polygons). The
// elements are kept ascending without repeats.
class MFnSingleIndexedComponent : public MFnComponent {
public:
    MFnSingleIndexedComponent() = default;
    explicit MFnSingleIndexedComponent(const MObject& component, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kSingleIndexedComponent; }

    // A new empty component of a kind: kMeshVertComponent, kMeshEdgeComponent or kMeshPolygonComponent.
    MObject create(MFn::Type componentType, MStatus* status = nullptr);
    MStatus addElement(int element);
    MStatus addElements(const MIntArray& elements);
    int element(int position, MStatus* status = nullptr) const;
    MStatus getElements(MIntArray& elements) const;
};
