#include <maya/MFnCompoundAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

using wfhost::Attribute;
using wfhost::setStatus;

MObject MFnCompoundAttribute::create(const MString& longName, const MString& shortName, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, wfhost::AttributeKind::Compound);
    if (!attribute) {
        setStatus(status, MS::kInvalidParameter);
        return MObject();
    }
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

MStatus MFnCompoundAttribute::addChild(const MObject& child) {
    Attribute* self = attribute();
    auto childAttribute = wfhost::sharedAs<Attribute>(child);
    if (self == nullptr || !childAttribute || childAttribute.get() == self ||
        childAttribute->parent != nullptr || !childAttribute->placements.empty() ||
        childAttribute->basePlacement || !self->placements.empty()) {
        return MS::kFailure;
    }
    self->children.push_back(childAttribute);
    self->adoptChildren();
    return MS::kSuccess;
}

unsigned MFnCompoundAttribute::numChildren(MStatus* status) const {
    setStatus(status, attribute() ? MS::kSuccess : MS::kFailure);
    return attribute() ? static_cast<unsigned>(attribute()->children.size()) : 0;
}

MObject MFnCompoundAttribute::child(unsigned index, MStatus* status) const {
    if (attribute() == nullptr || index >= attribute()->children.size()) {
        setStatus(status, MS::kFailure);
        return MObject();
    }
    setStatus(status, MS::kSuccess);
    return attribute()->children[index]->handle();
}
