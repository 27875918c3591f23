/*
 * Reads and writes a single slot of a data block through typed accessors. Most numeric getters
 * narrow the result of asDouble, and most numeric setters widen into setDouble, so conversion for
 * the attribute happens in readNumber and writeNumber. Strings, matrices and times use their own
 * fields or encodings in the slot's value. A handle without a slot is legal: getters return
 * neutral values and setters do nothing. The handle does not own its slot and must not outlive it.
 */
#include <maya/MDataHandle.h>

#include <maya/MPlug.h>

#include "data/PlugObjects.h"
#include "eval/Block.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "graph/ValueAccess.h"
#include "values/NumberText.h"

using wfhost::Attribute;
using wfhost::readNumber;
using wfhost::writeNumber;

namespace {

// Callers get a mutable reference, so text written through an earlier null handle could still be
// there. Clearing on each call hides it.
MString& noString() {
    static MString empty;
    empty.clear();
    return empty;
}

// Shared by null handles and zeroed on each call for the same reason as noString.
double3& noComponents() {
    static double3 zero;
    zero[0] = zero[1] = zero[2] = 0.0;
    return zero;
}

} // namespace

MObject MDataHandle::attribute() {
    return slot_ != nullptr ? wfhost::handleOf(*path_.attribute) : MObject();
}

bool MDataHandle::asBool() const {
    // Tests the stored number directly instead of going through asInt, so 0.5 is true although it
    // would truncate to 0.
    return slot_ != nullptr && slot_->value.number != 0.0;
}
char MDataHandle::asChar() const {
    return static_cast<char>(asInt());
}
unsigned char MDataHandle::asUChar() const {
    // Narrowing keeps the low eight bits: 300 becomes 44.
    return static_cast<unsigned char>(asInt());
}
short MDataHandle::asShort() const {
    return static_cast<short>(asInt());
}
int MDataHandle::asInt() const {
    return wfhost::saturatingInt(asDouble());
}
float MDataHandle::asFloat() const {
    return static_cast<float>(asDouble());
}

double MDataHandle::asDouble() const {
    return slot_ != nullptr ? readNumber(slot_->value, *path_.attribute) : 0.0;
}

double2& MDataHandle::asDouble2() {
    // A double2 is viewed as the first two doubles of the packed array; a null handle borrows two
    // of the three shared zeros.
    return reinterpret_cast<double2&>(slot_ != nullptr ? *wfhost::packComponents(*slot_) : noComponents()[0]);
}

double3& MDataHandle::asDouble3() {
    return slot_ != nullptr ? reinterpret_cast<double3&>(*wfhost::packComponents(*slot_)) : noComponents();
}

MVector MDataHandle::asVector() {
    return MVector(asDouble3());
}

MTime MDataHandle::asTime() const {
    if (slot_ == nullptr) {
        return MTime();
    }
    // Time attributes store ticks in the number field. Other attributes hold a plain number, which
    // is taken to be in the current UI time unit.
    if (path_.attribute->unit == wfhost::UnitKind::Time) {
        return MTime::fromTicks(static_cast<std::int64_t>(slot_->value.number));
    }
    return MTime(slot_->value.number, MTime::uiUnit());
}

MDistance MDataHandle::asDistance() const {
    return MDistance(slot_ != nullptr ? slot_->value.number : 0.0);
}
MAngle MDataHandle::asAngle() const {
    return MAngle(slot_ != nullptr ? slot_->value.number : 0.0);
}
MString& MDataHandle::asString() {
    return slot_ != nullptr ? slot_->value.text : noString();
}

const MMatrix& MDataHandle::asMatrix() const {
    return slot_ != nullptr ? slot_->value.matrixOrIdentity() : MMatrix::identity;
}

MObject MDataHandle::data() {
    // Compounds and matrices come back as newly built objects, so editing one does not change the
    // slot until it is passed to set.
    return slot_ != nullptr ? wfhost::objectOfSlot(*slot_, *path_.attribute) : MObject();
}

void MDataHandle::setBool(bool value) {
    setDouble(value ? 1.0 : 0.0);
}
void MDataHandle::setChar(char value) {
    setDouble(value);
}
void MDataHandle::setShort(short value) {
    setDouble(value);
}
void MDataHandle::setInt(int value) {
    setDouble(value);
}
void MDataHandle::setFloat(float value) {
    setDouble(value);
}

void MDataHandle::setDouble(double value) {
    if (slot_ != nullptr) {
        writeNumber(slot_->value, *path_.attribute, value);
    }
}

MStatus MDataHandle::set(const MObject& data) {
    if (slot_ == nullptr) {
        return MS::kFailure;
    }
    // storeObject checks the object before writing, so a rejected one leaves the slot as it was.
    return wfhost::storeObject(*slot_, *path_.attribute, data) ? MS::kSuccess : MS::kInvalidParameter;
}

void MDataHandle::set2Double(double first, double second) {
    const double values[] = {first, second};
    if (slot_ != nullptr) {
        wfhost::unpackComponents(*slot_, *path_.attribute, values, 2);
    }
}

void MDataHandle::set3Double(double first, double second, double third) {
    const double values[] = {first, second, third};
    if (slot_ != nullptr) {
        wfhost::unpackComponents(*slot_, *path_.attribute, values, 3);
    }
}

void MDataHandle::setString(const MString& value) {
    if (slot_ != nullptr) {
        slot_->value.text = value;
    }
}

void MDataHandle::setMMatrix(const MMatrix& value) {
    if (slot_ != nullptr) {
        slot_->value.setMatrix(value);
    }
}

void MDataHandle::setMTime(const MTime& value) {
    if (slot_ == nullptr) {
        return;
    }
    if (path_.attribute->unit == wfhost::UnitKind::Time) {
        // Stored as ticks, which is the form asTime expects for a time attribute.
        slot_->value.number = static_cast<double>(value.ticks());
    } else {
        slot_->value.number = value.value();
    }
}

void MDataHandle::setMDistance(const MDistance& value) {
    // Converted here, so the unit the caller's MDistance was built with does not matter.
    setDouble(value.asCentimeters());
}
void MDataHandle::setMAngle(const MAngle& value) {
    setDouble(value.asRadians());
}

MDataHandle MDataHandle::child(const MObject& attribute) {
    const auto* wanted = wfhost::objectAs<Attribute>(attribute);
    // The attribute must be a direct child of this one; a grandchild needs one call per level. The
    // index check guards against a slot that has fewer children than the attribute describes.
    if (slot_ == nullptr || wanted == nullptr || wanted->parent != path_.attribute ||
        wanted->indexInParent >= slot_->children.size()) {
        return MDataHandle();
    }
    return MDataHandle(block_, &slot_->children[wanted->indexInParent], wfhost::childPath(path_, *wanted));
}

MDataHandle MDataHandle::child(const MPlug& plug) {
    // Only the plug's attribute counts: its node and any element indices are not compared with
    // this handle.
    return child(plug.attribute());
}

void MDataHandle::setClean() {
    // The setters do not call markClean themselves, so this is a separate step after writing. It
    // needs the block as well as the slot.
    if (slot_ != nullptr && block_ != nullptr) {
        wfhost::markClean(*block_->slots, block_->node->nodeClass(), path_);
    }
}
