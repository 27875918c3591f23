/*
 * Converts between plug slots and the value types of callers. Reads go through readPlug, which
 * evaluates the plug and hands its slot to a small callback. Numeric types share one path through
 * a double, while strings, objects and united values pick their own slot field. Writes go through
 * writePlugNumber, or through writePlug when the value is not a plain number.
 */
#include <maya/MPlug.h>

#include "data/PlugObjects.h"
#include "graph/ValueAccess.h"
#include "plugs/PlugAccess.h"
#include "values/NumberText.h"
#include "values/StatusOut.h"

using wfhost::Attribute;
using wfhost::readNumber;
using wfhost::readPlug;
using wfhost::Slot;
using wfhost::writePlug;
using wfhost::writePlugNumber;

namespace {

// The attribute is dereferenced only inside the callback, which runs once a slot was found. On
// failure `number` keeps what it held.
MStatus readNumberAt(const MPlug& plug, const MDGContext& context, double& number) {
    const Attribute* attribute = plug.path().attribute;
    return readPlug(plug, context, [&](const Slot& slot) { number = readNumber(slot.value, *attribute); });
}

template <typename T> T numberAs(const MPlug& plug, const MDGContext& context, MStatus* status) {
    // The start value is what callers get when the read fails: 0, or false for bool.
    double number = 0.0;
    wfhost::setStatus(status, readNumberAt(plug, context, number));
    // Tested before the integral case because bool is an integral type too. Comparing with zero
    // makes 0.25 read as true, which a conversion by way of int could lose.
    if constexpr (std::is_same_v<T, bool>) {
        return number != 0.0;
    } else if constexpr (std::is_integral_v<T>) {
        // Converting a double outside int's range is undefined in C++, so the number is brought
        // into that range first.
        return static_cast<T>(wfhost::saturatingInt(number));
    } else {
        return static_cast<T>(number);
    }
}

// A value read through the getValue overload of its type.
template <typename T> T valueAs(const MPlug& plug, const MDGContext& context, MStatus* status) {
    // Made by its default constructor, so a failed read returns an empty string, a null object or
    // a default quantity.
    T value;
    wfhost::setStatus(status, plug.getValue(value, context));
    return value;
}

} // namespace

MStatus MPlug::getValue(bool& value, const MDGContext& context) const {
    MStatus status;
    // Assigned even when the read fails, so the caller's old value is replaced with false. The
    // int, short and float overloads likewise give 0.
    value = numberAs<bool>(*this, context, &status);
    return status;
}

MStatus MPlug::getValue(int& value, const MDGContext& context) const {
    MStatus status;
    value = numberAs<int>(*this, context, &status);
    return status;
}

MStatus MPlug::getValue(short& value, const MDGContext& context) const {
    MStatus status;
    value = numberAs<short>(*this, context, &status);
    return status;
}

MStatus MPlug::getValue(float& value, const MDGContext& context) const {
    MStatus status;
    value = numberAs<float>(*this, context, &status);
    return status;
}

MStatus MPlug::getValue(double& value, const MDGContext& context) const {
    // Reads straight into the caller's variable, so unlike the other numeric overloads a failed
    // read leaves the old value there.
    return readNumberAt(*this, context, value);
}

MStatus MPlug::getValue(MString& value, const MDGContext& context) const {
    return readPlug(*this, context, [&](const Slot& slot) { value = slot.value.text; });
}

MStatus MPlug::getValue(MObject& value, const MDGContext& context) const {
    const Attribute* attribute = path().attribute;
    return readPlug(*this, context,
                    [&](const Slot& slot) { value = wfhost::objectOfSlot(slot, *attribute); });
}

MStatus MPlug::getValue(MTime& value, const MDGContext& context) const {
    const Attribute* attribute = path().attribute;
    return readPlug(*this, context, [&](const Slot& slot) {
        // Slots of time attributes hold ticks, which do not depend on the UI unit. A number on
        // another attribute has no unit of its own and is taken as a count of UI units.
        value = attribute->unit == wfhost::UnitKind::Time
                    ? MTime::fromTicks(static_cast<std::int64_t>(slot.value.number))
                    : MTime(slot.value.number, MTime::uiUnit());
    });
}

MStatus MPlug::getValue(MDistance& value, const MDGContext& context) const {
    // The slot's number is in centimeters, the unit MDistance assumes when none is given and the
    // one its setValue overload stores.
    return readPlug(*this, context, [&](const Slot& slot) { value = MDistance(slot.value.number); });
}

MStatus MPlug::getValue(MAngle& value, const MDGContext& context) const {
    // Radians both ways: MAngle takes a bare number as radians and the matching setValue writes
    // asRadians.
    return readPlug(*this, context, [&](const Slot& slot) { value = MAngle(slot.value.number); });
}

bool MPlug::asBool(const MDGContext& context, MStatus* status) const {
    return numberAs<bool>(*this, context, status);
}
int MPlug::asInt(const MDGContext& context, MStatus* status) const {
    return numberAs<int>(*this, context, status);
}
short MPlug::asShort(const MDGContext& context, MStatus* status) const {
    return numberAs<short>(*this, context, status);
}
float MPlug::asFloat(const MDGContext& context, MStatus* status) const {
    return numberAs<float>(*this, context, status);
}
double MPlug::asDouble(const MDGContext& context, MStatus* status) const {
    return numberAs<double>(*this, context, status);
}

MString MPlug::asString(const MDGContext& context, MStatus* status) const {
    return valueAs<MString>(*this, context, status);
}

MObject MPlug::asMObject(const MDGContext& context, MStatus* status) const {
    return valueAs<MObject>(*this, context, status);
}

MTime MPlug::asMTime(const MDGContext& context, MStatus* status) const {
    return valueAs<MTime>(*this, context, status);
}

MDistance MPlug::asMDistance(const MDGContext& context, MStatus* status) const {
    return valueAs<MDistance>(*this, context, status);
}

MAngle MPlug::asMAngle(const MDGContext& context, MStatus* status) const {
    return valueAs<MAngle>(*this, context, status);
}

MStatus MPlug::setValue(bool value) {
    return writePlugNumber(*this, value ? 1.0 : 0.0);
}
MStatus MPlug::setValue(int value) {
    return writePlugNumber(*this, value);
}
MStatus MPlug::setValue(short value) {
    return writePlugNumber(*this, value);
}
MStatus MPlug::setValue(float value) {
    return writePlugNumber(*this, value);
}
MStatus MPlug::setValue(double value) {
    return writePlugNumber(*this, value);
}
MStatus MPlug::setValue(const char* value) {
    // Without this overload a string literal would pick setValue(bool), since C++ prefers the
    // built-in pointer to bool conversion over building an MString.
    return setValue(MString(value));
}

MStatus MPlug::setValue(const MString& value) {
    return writePlug(*this, [&](Slot& slot, const Attribute& attribute) {
        // A refusal makes writePlug return kInvalidParameter. Text is not parsed into a number, so
        // "3" cannot be set on a numeric attribute.
        if (attribute.kind != wfhost::AttributeKind::Typed || attribute.dataType != MFnData::kString) {
            return false;
        }
        slot.value.text = value;
        return true;
    });
}

MStatus MPlug::setValue(const MObject& value) {
    return writePlug(*this, [&](Slot& slot, const Attribute& attribute) {
        return wfhost::storeObject(slot, attribute, value);
    });
}

MStatus MPlug::setValue(const MTime& value) {
    // The attribute is checked for null because it is read here before writePlug has looked at the
    // plug. Ticks are stored directly, since writePlugNumber takes a number for a time attribute
    // in UI units. This way also skips the limits.
    if (path().attribute != nullptr && path().attribute->unit == wfhost::UnitKind::Time) {
        return writePlug(*this, [&](Slot& slot, const Attribute&) {
            slot.value.number = static_cast<double>(value.ticks());
            return true;
        });
    }
    return writePlugNumber(*this, value.value());
}

MStatus MPlug::setValue(const MDistance& value) {
    return writePlugNumber(*this, value.asCentimeters());
}
MStatus MPlug::setValue(const MAngle& value) {
    return writePlugNumber(*this, value.asRadians());
}
