/*
 * Names an attribute's API type, finds its position in a node type and walks compound trees. The
 * walks upward follow the `parent` links, which adoptChildren derives from the `children` lists,
 * so a compound needs that call before topLevel or isAncestorOf can see its tree.
 */
#include "graph/Attribute.h"

namespace wfhost {

MFn::Type Attribute::apiType() const {
    switch (kind) {
    case AttributeKind::Numeric:
        return MFn::kNumericAttribute;
    case AttributeKind::Typed:
        return MFn::kTypedAttribute;
    case AttributeKind::Unit:
        return MFn::kUnitAttribute;
    case AttributeKind::Enum:
        return MFn::kEnumAttribute;
    case AttributeKind::Message:
        return MFn::kMessageAttribute;
    case AttributeKind::Compound:
        return MFn::kCompoundAttribute;
    case AttributeKind::Matrix:
        return MFn::kMatrixAttribute;
    }
    return MFn::kAttribute;
}

bool Attribute::hasFn(MFn::Type type) const {
    return type == MFn::kAttribute || HostObject::hasFn(type);
}

const Attribute::Placement* Attribute::placementIn(const NodeClass& nodeClass) const {
    // A base placement answers for whatever node type is asked about, and its `nodeClass` is null,
    // so callers must not read the type from it.
    if (basePlacement) {
        return &*basePlacement;
    }
    for (const Placement& placement : placements) {
        if (placement.nodeClass == &nodeClass) {
            return &placement;
        }
    }
    return nullptr;
}

const Attribute* Attribute::topLevel() const {
    const Attribute* attribute = this;
    while (attribute->parent != nullptr) {
        attribute = attribute->parent;
    }
    return attribute;
}

bool Attribute::isAncestorOf(const Attribute& other) const {
    for (const Attribute* up = other.parent; up != nullptr; up = up->parent) {
        if (up == this) {
            return true;
        }
    }
    return false;
}

void Attribute::adoptChildren() {
    for (unsigned i = 0; i < children.size(); ++i) {
        Attribute& child = *children[i];
        child.parent = this;
        child.indexInParent = i;
        // The depth builds on this attribute's own, which must be right before the call: under an
        // array of depth 1, an array child gets 2 and a plain child 1.
        child.arrayDepth = arrayDepth + (child.flags.array ? 1 : 0);
        child.adoptChildren();
    }
}

} // namespace wfhost
