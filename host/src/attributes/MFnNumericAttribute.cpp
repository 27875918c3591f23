/*
 * Creates numeric attributes, either a single number or a parent with one child attribute per
 * component, and edits their defaults and limits. Setters go through forComponents, which writes
 * to the attribute itself when it is a plain number and to its children when it is a compound.
 * Readers of limits look only at the attached attribute, so limits set on a compound have to be
 * read from its children. A create method must succeed, or setObject attach an attribute, before
 * the setters have anything to act on.
 */
#include <maya/MFnNumericAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

using wfhost::Attribute;
using wfhost::AttributeKind;
using wfhost::setStatus;

namespace {

// The component type of a two- or three-component numeric type, and how many components it has.
std::pair<MFnNumericData::Type, unsigned> components(MFnNumericData::Type type) {
    switch (type) {
    case MFnNumericData::k2Short:
        return {MFnNumericData::kShort, 2};
    case MFnNumericData::k3Short:
        return {MFnNumericData::kShort, 3};
    case MFnNumericData::k2Long:
        return {MFnNumericData::kLong, 2};
    case MFnNumericData::k3Long:
        return {MFnNumericData::kLong, 3};
    case MFnNumericData::k2Float:
        return {MFnNumericData::kFloat, 2};
    case MFnNumericData::k3Float:
        return {MFnNumericData::kFloat, 3};
    case MFnNumericData::k2Double:
        return {MFnNumericData::kDouble, 2};
    case MFnNumericData::k3Double:
        return {MFnNumericData::kDouble, 3};
    case MFnNumericData::k4Double:
        return {MFnNumericData::kDouble, 4};
    // A type not listed above, even an invalid one, passes through as one component; create checks
    // its range afterwards.
    default:
        return {type, 1};
    }
}

// Applies `write` to the attribute when it is a plain number, or to each child of a numeric compound.
template <typename Write> MStatus forComponents(Attribute* attribute, unsigned count, Write write) {
    if (attribute == nullptr) {
        return MS::kFailure;
    }
    // A plain number is given index 0 and so takes the first value of a longer list: setDefault(1,
    // 2, 3) stores 1.
    if (!attribute->isNumericCompound()) {
        write(*attribute, 0);
        return MS::kSuccess;
    }
    // Tested before the first write, so a compound with too few children is left wholly unchanged.
    if (attribute->children.size() < count) {
        return MS::kInvalidParameter;
    }
    // Children past the count keep what they had: with a count of 1, a three-component attribute
    // changes only its first child.
    for (unsigned i = 0; i < attribute->children.size() && i < count; ++i) {
        write(*attribute->children[i], i);
    }
    return MS::kSuccess;
}

MStatus readLimit(const Attribute* attribute, const std::optional<double> wfhost::AttributeLimits::*limit,
                  double& value) {
    // The member pointer picks which of the four optional limits to read. When that limit is
    // unset, value keeps what the caller had in it.
    if (attribute == nullptr || !(attribute->limits.*limit)) {
        return MS::kFailure;
    }
    value = *(attribute->limits.*limit);
    return MS::kSuccess;
}

} // namespace

MObject MFnNumericAttribute::create(const MString& longName, const MString& shortName,
                                    MFnNumericData::Type type, double defaultValue, MStatus* status) {
    // Suffixes for the children of a multi-component type: k3Float named "offset" gets offset0,
    // offset1 and offset2.
    static const char* const digits[] = {"0", "1", "2", "3"};
    const auto [component, count] = components(type);
    if (count > 1) {
        MObject created = createCompound(longName, shortName, component, count, digits, status);
        if (!created.isNull()) {
            setDefault(defaultValue, defaultValue, defaultValue);
        }
        return created;
    }
    auto attribute = wfhost::newAttribute(longName, shortName, AttributeKind::Numeric);
    // Multi-component types have already left through the branch above, so this check concerns
    // single numbers: an invalid or out-of-range type is refused like a failed newAttribute.
    if (!attribute || type == MFnNumericData::kInvalid || type >= MFnNumericData::kLast) {
        return refuse(status);
    }
    attribute->numericType = type;
    attribute->defaultValue.number = defaultValue;
    setStatus(status, MS::kSuccess);
    return adopt(attribute);
}

MObject MFnNumericAttribute::create(const MString& longName, const MString& shortName, const MObject& child1,
                                    const MObject& child2, const MObject& child3, MStatus* status) {
    auto parent = wfhost::newAttribute(longName, shortName, AttributeKind::Numeric);
    const MObject* given[] = {&child1, &child2, &child3};
    std::vector<std::shared_ptr<Attribute>> children;
    for (const MObject* child : given) {
        auto attribute = wfhost::sharedAs<Attribute>(*child);
        // A child must be free and simple: no parent yet, no children of its own, and numeric or
        // unit kind. A null or foreign object fails the first test.
        if (!attribute || attribute->parent != nullptr || !attribute->children.empty() ||
            (attribute->kind != AttributeKind::Numeric && attribute->kind != AttributeKind::Unit)) {
            return refuse(status);
        }
        children.push_back(attribute);
    }
    if (!parent) {
        return refuse(status);
    }
    parent->numericType = MFnNumericData::k3Double;
    // The children are linked to the parent only here, after all three have passed, so a refusal
    // leaves the given attributes as they were.
    parent->children = std::move(children);
    parent->adoptChildren();
    setStatus(status, MS::kSuccess);
    return adopt(parent);
}

// A point named "pos" gets the double children posX, posY and posZ, and its short name takes the
// same suffixes.
MObject MFnNumericAttribute::createPoint(const MString& longName, const MString& shortName, MStatus* status) {
    static const char* const axes[] = {"X", "Y", "Z"};
    return createCompound(longName, shortName, MFnNumericData::kDouble, 3, axes, status);
}

MObject MFnNumericAttribute::createCompound(const MString& longName, const MString& shortName,
                                            MFnNumericData::Type type, unsigned count,
                                            const char* const suffixes[], MStatus* status) {
    auto parent = wfhost::newAttribute(longName, shortName, AttributeKind::Numeric);
    if (!parent) {
        return refuse(status);
    }
    parent->numericType = count == 2 ? MFnNumericData::k2Double : MFnNumericData::k3Double;
    for (unsigned i = 0; i < count; ++i) {
        auto child =
            wfhost::newAttribute(longName + suffixes[i], shortName + suffixes[i], AttributeKind::Numeric);
        // Leaving here skips adopt, so the function set is never attached to a compound with some
        // of its children missing.
        if (!child) {
            return refuse(status);
        }
        child->numericType = type;
        parent->children.push_back(child);
    }
    // Called once the list is complete, so that it covers every child.
    parent->adoptChildren();
    setStatus(status, MS::kSuccess);
    return adopt(parent);
}

MFnNumericData::Type MFnNumericAttribute::unitType(MStatus* status) const {
    setStatus(status, attribute() ? MS::kSuccess : MS::kFailure);
    // Without an attribute the answer is kInvalid as well as a failed status.
    return attribute() ? attribute()->numericType : MFnNumericData::kInvalid;
}

MStatus MFnNumericAttribute::setDefault(bool value) {
    return setDefault(value ? 1.0 : 0.0);
}
MStatus MFnNumericAttribute::setDefault(int value) {
    // The cast selects the double overload; passing the int on as it is would call this method
    // again without end.
    return setDefault(static_cast<double>(value));
}

// On a compound this reaches the first child only; the forms with two or three values set the
// others.
MStatus MFnNumericAttribute::setDefault(double value) {
    return forComponents(attribute(), 1,
                         [&](Attribute& target, unsigned) { target.defaultValue.number = value; });
}

MStatus MFnNumericAttribute::setDefault(double first, double second) {
    const double values[] = {first, second};
    return forComponents(attribute(), 2,
                         [&](Attribute& target, unsigned i) { target.defaultValue.number = values[i]; });
}

MStatus MFnNumericAttribute::setDefault(double first, double second, double third) {
    const double values[] = {first, second, third};
    return forComponents(attribute(), 3,
                         [&](Attribute& target, unsigned i) { target.defaultValue.number = values[i]; });
}

MStatus MFnNumericAttribute::getDefault(double& value) const {
    // A compound has no single default, so it is refused here and the three-value form below reads
    // its children.
    if (attribute() == nullptr || attribute()->isNumericCompound()) {
        return MS::kFailure;
    }
    value = attribute()->defaultValue.number;
    return MS::kSuccess;
}

MStatus MFnNumericAttribute::getDefault(double& first, double& second, double& third) const {
    const Attribute* self = attribute();
    // Plain numbers and two-component attributes fail here, before any of the outputs is written.
    if (self == nullptr || self->children.size() < 3) {
        return MS::kFailure;
    }
    first = self->children[0]->defaultValue.number;
    second = self->children[1]->defaultValue.number;
    third = self->children[2]->defaultValue.number;
    return MS::kSuccess;
}

MStatus MFnNumericAttribute::setMin(double value) {
    // Only records the limit: neither the default nor the opposite limit is compared with it. On a
    // compound it lands on the first child.
    return forComponents(attribute(), 1, [&](Attribute& target, unsigned) { target.limits.hardMin = value; });
}

MStatus MFnNumericAttribute::setMin(double first, double second, double third) {
    const double values[] = {first, second, third};
    // Each child gets its own bound: setMin(0, -1, -5) gives the second child a hard minimum of
    // -1.
    return forComponents(attribute(), 3,
                         [&](Attribute& target, unsigned i) { target.limits.hardMin = values[i]; });
}

MStatus MFnNumericAttribute::setMax(double value) {
    return forComponents(attribute(), 1, [&](Attribute& target, unsigned) { target.limits.hardMax = value; });
}

MStatus MFnNumericAttribute::setMax(double first, double second, double third) {
    const double values[] = {first, second, third};
    return forComponents(attribute(), 3,
                         [&](Attribute& target, unsigned i) { target.limits.hardMax = values[i]; });
}

MStatus MFnNumericAttribute::setSoftMin(double value) {
    // Soft limits are stored apart from hard ones, so setting one leaves the other as it was. They
    // have only this single-value form.
    return forComponents(attribute(), 1, [&](Attribute& target, unsigned) { target.limits.softMin = value; });
}

MStatus MFnNumericAttribute::setSoftMax(double value) {
    return forComponents(attribute(), 1, [&](Attribute& target, unsigned) { target.limits.softMax = value; });
}

bool MFnNumericAttribute::hasMin() const {
    // Looks at the attribute's own limits, not its children's: setMin(0, 0, 0) on a compound does
    // not make this true for the compound itself.
    return attribute() && attribute()->limits.hardMin.has_value();
}
bool MFnNumericAttribute::hasMax() const {
    return attribute() && attribute()->limits.hardMax.has_value();
}
bool MFnNumericAttribute::hasSoftMin() const {
    return attribute() && attribute()->limits.softMin.has_value();
}
bool MFnNumericAttribute::hasSoftMax() const {
    return attribute() && attribute()->limits.softMax.has_value();
}

MStatus MFnNumericAttribute::getMin(double& value) const {
    // Fails without touching value when no minimum was set, so a caller can preload a fallback.
    return readLimit(attribute(), &wfhost::AttributeLimits::hardMin, value);
}
MStatus MFnNumericAttribute::getMax(double& value) const {
    return readLimit(attribute(), &wfhost::AttributeLimits::hardMax, value);
}
MStatus MFnNumericAttribute::getSoftMin(double& value) const {
    return readLimit(attribute(), &wfhost::AttributeLimits::softMin, value);
}
MStatus MFnNumericAttribute::getSoftMax(double& value) const {
    return readLimit(attribute(), &wfhost::AttributeLimits::softMax, value);
}
