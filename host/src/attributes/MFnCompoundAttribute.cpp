#include <maya/MFnCompoundAttribute.h>

#include "HostState.h"
#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::Attribute;
using wfhost::setStatus;

MObject MFnCompoundAttribute::create(const MString& longName, const MString& shortName, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, wfhost::AttributeKind::Compound);
    if (!attribute) {
        return refuse(status);
    }
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

namespace {

// A child may already be a top-level attribute of the node type being initialized: node types often add
// each child before the compound. It moves under the compound when the compound is added. An attribute
// placed in any other type, or under another compound, stays where it is.
bool freeToAdopt(const Attribute& child) {
    const wfhost::NodeClass* initializing = wfhost::HostState::get().types.initializing();
    return child.parent == nullptr && !child.basePlacement &&
           std::all_of(child.placements.begin(), child.placements.end(),
                       [&](const auto& placement) { return placement.nodeClass == initializing; });
}

} // namespace

MStatus MFnCompoundAttribute::addChild(const MObject& child) {
    Attribute* self = attribute();
    auto childAttribute = wfhost::sharedAs<Attribute>(child);
    if (self == nullptr || !childAttribute || childAttribute.get() == self ||
        childAttribute->isAncestorOf(*self) || !freeToAdopt(*childAttribute) || !self->placements.empty() ||
        self->basePlacement) {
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
