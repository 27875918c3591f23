/*
 * Creates, fills and reads sets of element indices through the component attached as object_. A
 * component must be attached by setObject or create first; without one, adding and reading
 * elements report an error. Each call looks the ComponentObject up again from object_. Since that
 * set is sorted and free of repeats, positions follow ascending index order, not the order of
 * adding.
 */
#include <maya/MFnComponent.h>
#include <maya/MFnSingleIndexedComponent.h>

#include "geometry/ComponentObject.h"
#include "values/StatusOut.h"

using wfhost::ComponentObject;
using wfhost::objectAs;
using wfhost::setStatus;

MFnComponent::MFnComponent(const MObject& component, MStatus* status) {
    setStatus(status, setObject(component));
}

MStatus MFnComponent::setObject(const MObject& object) {
    // A refused object clears object_, so later calls fail instead of working on the component
    // attached before.
    object_ = objectAs<ComponentObject>(object) != nullptr ? object : MObject();
    return object_.isNull() ? MS::kInvalidParameter : MS::kSuccess;
}

int MFnComponent::elementCount(MStatus* status) const {
    const auto* component = objectAs<ComponentObject>(object_);
    setStatus(status, component != nullptr ? MS::kSuccess : MS::kFailure);
    return component != nullptr ? static_cast<int>(component->elements().size()) : 0;
}

MFn::Type MFnComponent::componentType(MStatus* status) const {
    setStatus(status, object_.isNull() ? MS::kFailure : MS::kSuccess);
    return object_.apiType();
}

MFnSingleIndexedComponent::MFnSingleIndexedComponent(const MObject& component, MStatus* status) {
    setStatus(status, setObject(component));
}

MObject MFnSingleIndexedComponent::create(MFn::Type componentType, MStatus* status) {
    // Any other kind is refused before object_ is assigned, so the function set stays on its
    // earlier component.
    if (componentType != MFn::kMeshVertComponent && componentType != MFn::kMeshEdgeComponent &&
        componentType != MFn::kMeshPolygonComponent) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    object_ = MObject(std::make_shared<ComponentObject>(componentType));
    setStatus(status, MS::kSuccess);
    return object_;
}

MStatus MFnSingleIndexedComponent::addElement(int element) {
    auto* component = objectAs<ComponentObject>(object_);
    if (component == nullptr || element < 0) {
        return component == nullptr ? MS::kFailure : MS::kInvalidParameter;
    }
    component->add(element);
    return MS::kSuccess;
}

// Stops at the first refused index and keeps those already added: {3, -1, 5} adds 3, returns
// kInvalidParameter and leaves 5 out.
MStatus MFnSingleIndexedComponent::addElements(const MIntArray& elements) {
    for (const int element : elements) {
        const MStatus status = addElement(element);
        if (!status) {
            return status;
        }
    }
    return MS::kSuccess;
}

int MFnSingleIndexedComponent::element(int position, MStatus* status) const {
    const auto* component = objectAs<ComponentObject>(object_);
    // After adding 7, 2 and 7 the set is 2, 7: position 0 gives 2, and position 2 is out of range
    // and gives -1, which addElement never accepts as an index.
    if (component == nullptr || position < 0 || position >= static_cast<int>(component->elements().size())) {
        setStatus(status, MS::kInvalidParameter);
        return -1;
    }
    setStatus(status, MS::kSuccess);
    return component->elements()[position];
}

MStatus MFnSingleIndexedComponent::getElements(MIntArray& elements) const {
    const auto* component = objectAs<ComponentObject>(object_);
    if (component == nullptr) {
        return MS::kFailure;
    }
    elements = MIntArray(component->elements().data(), static_cast<unsigned>(component->elements().size()));
    return MS::kSuccess;
}
