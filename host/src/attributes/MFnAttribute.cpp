/*
 * Gives access to the names, parent and flags of one attribute through the handle in object_. Each
 * call looks the attribute up again from that handle, so a function set with nothing attached
 * answers with empty names, false flags and failed setters instead of dereferencing null. The
 * create methods of the derived classes finish in adopt, which attaches the new attribute, or in
 * refuse, which detaches whatever was there.
 */
#include <maya/MFnAttribute.h>

#include "graph/Attribute.h"
#include "values/StatusOut.h"

using wfhost::Attribute;

MFnAttribute::MFnAttribute(const MObject& attribute, MStatus* status) {
    wfhost::setStatus(status, setObject(attribute));
}

MStatus MFnAttribute::setObject(const MObject& object) {
    // An object that is not an attribute also drops the one attached before, so later calls fail
    // instead of changing the earlier attribute.
    if (wfhost::objectAs<Attribute>(object) == nullptr) {
        object_ = MObject();
        return MS::kInvalidParameter;
    }
    object_ = object;
    return MS::kSuccess;
}

Attribute* MFnAttribute::attribute() const {
    return wfhost::objectAs<Attribute>(object_);
}

// Attaching the new attribute lets the caller go on to set flags, limits and defaults through the
// same function set right after create.
MObject MFnAttribute::adopt(const std::shared_ptr<Attribute>& attribute) {
    object_ = MObject(attribute);
    return object_;
}

// Detaches before reporting, so that setters called after a failed create cannot alter the
// attribute made by the previous one.
MObject MFnAttribute::refuse(MStatus* status) {
    object_ = MObject();
    wfhost::setStatus(status, MS::kInvalidParameter);
    return MObject();
}

MString MFnAttribute::name() const {
    return attribute() ? MString(attribute()->longName.c_str()) : MString();
}
MString MFnAttribute::shortName() const {
    return attribute() ? MString(attribute()->shortName.c_str()) : MString();
}

MObject MFnAttribute::parent(MStatus* status) const {
    Attribute* self = attribute();
    // A top-level attribute has no parent and is reported as a failure, the same as having no
    // attribute attached.
    if (self == nullptr || self->parent == nullptr) {
        wfhost::setStatus(status, MS::kFailure);
        return MObject();
    }
    wfhost::setStatus(status, MS::kSuccess);
    return self->parent->handle();
}

namespace {

template <typename Read> bool flagOf(const Attribute* attribute, Read read) {
    // A missing attribute reads as false, so false alone does not show that the flag was looked
    // at.
    return attribute != nullptr && read(attribute->flags);
}

template <typename Write> MStatus setFlag(Attribute* attribute, Write write) {
    if (attribute == nullptr) {
        return MS::kFailure;
    }
    // The writer gets the flags by reference and changes them in place, so every other holder of
    // the same attribute sees the new value.
    write(attribute->flags);
    return MS::kSuccess;
}

} // namespace

bool MFnAttribute::isReadable() const {
    return flagOf(attribute(), [](const auto& f) { return f.readable; });
}
bool MFnAttribute::isWritable() const {
    return flagOf(attribute(), [](const auto& f) { return f.writable; });
}
bool MFnAttribute::isStorable() const {
    return flagOf(attribute(), [](const auto& f) { return f.storable; });
}
bool MFnAttribute::isKeyable() const {
    return flagOf(attribute(), [](const auto& f) { return f.keyable; });
}
bool MFnAttribute::isHidden() const {
    return flagOf(attribute(), [](const auto& f) { return f.hidden; });
}
bool MFnAttribute::isConnectable() const {
    return flagOf(attribute(), [](const auto& f) { return f.connectable; });
}
bool MFnAttribute::isArray() const {
    return flagOf(attribute(), [](const auto& f) { return f.array; });
}
bool MFnAttribute::indexMatters() const {
    return flagOf(attribute(), [](const auto& f) { return f.indexMatters; });
}
bool MFnAttribute::isCached() const {
    return flagOf(attribute(), [](const auto& f) { return f.cached; });
}

MStatus MFnAttribute::setReadable(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.readable = flag; });
}
MStatus MFnAttribute::setWritable(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.writable = flag; });
}
MStatus MFnAttribute::setStorable(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.storable = flag; });
}
MStatus MFnAttribute::setKeyable(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.keyable = flag; });
}
MStatus MFnAttribute::setHidden(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.hidden = flag; });
}
MStatus MFnAttribute::setConnectable(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.connectable = flag; });
}
MStatus MFnAttribute::setArray(bool flag) {
    // The shape of an attribute is fixed once it belongs to a node type.
    Attribute* self = attribute();
    // Either kind of placement fixes the shape. A null attribute skips this test and gets its
    // failure from setFlag below.
    if (self != nullptr && (!self->placements.empty() || self->basePlacement)) {
        return MS::kFailure;
    }
    return setFlag(self, [&](auto& f) { f.array = flag; });
}
MStatus MFnAttribute::setIndexMatters(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.indexMatters = flag; });
}
MStatus MFnAttribute::setCached(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.cached = flag; });
}
MStatus MFnAttribute::setUsesArrayDataBuilder(bool flag) {
    return setFlag(attribute(), [&](auto& f) { f.usesArrayDataBuilder = flag; });
}
