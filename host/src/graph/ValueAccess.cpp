/*
 * Converts between the double held in a DataValue and the number callers use, and moves compounds
 * to and from flat arrays. Time attributes are the special case throughout: they store ticks,
 * whatever the numeric type says, so the unit is tested before the type. Writing forces a number
 * into its type, while the separate range check lets a caller refuse it first.
 */
#include "graph/ValueAccess.h"

#include <maya/MTime.h>

#include "values/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wfhost {

double readNumber(const DataValue& value, const Attribute& attribute) {
    if (attribute.unit == UnitKind::Time) {
        return MTime::fromTicks(static_cast<std::int64_t>(value.number)).value();
    }
    return value.number;
}

void writeNumber(DataValue& value, const Attribute& attribute, double number) {
    if (attribute.unit == UnitKind::Time) {
        value.number = static_cast<double>(MTime(number, MTime::uiUnit()).ticks());
        return;
    }
    switch (attribute.numericType) {
    case MFnNumericData::kBoolean:
        value.number = number != 0.0 ? 1.0 : 0.0;
        return;
    case MFnNumericData::kByte:
    case MFnNumericData::kChar:
    case MFnNumericData::kShort:
    case MFnNumericData::kLong:
    case MFnNumericData::kInt64:
        // Goes by way of an integer to drop the fraction, so 2.9 is stored as 2 and -2.9 as -2.
        // The narrower ranges of byte, char, short and long are not applied here; numberFitsType
        // tests them.
        value.number = static_cast<double>(saturatingInt(number));
        return;
    case MFnNumericData::kFloat:
        // The round trip through float leaves the value a float can hold, so 0.1 is stored as
        // about 0.100000001.
        value.number = static_cast<double>(static_cast<float>(number));
        return;
    default:
        value.number = number;
        return;
    }
}

// Either limit may be absent. The maximum is applied last, so it wins if the two limits ever
// cross.
double clampToLimits(const Attribute& attribute, double number) {
    if (attribute.limits.hardMin) {
        number = std::max(number, *attribute.limits.hardMin);
    }
    if (attribute.limits.hardMax) {
        number = std::min(number, *attribute.limits.hardMax);
    }
    return number;
}

bool numberFitsType(const Attribute& attribute, double number) {
    // Turns away NaN and the infinities first, since the default case below accepts whatever
    // reaches it.
    if (!std::isfinite(number)) {
        return false;
    }
    const auto within = [&](double lowest, double highest) { return number >= lowest && number <= highest; };
    if (attribute.unit == UnitKind::Time) {
        // 2^63 ticks, with a margin for rounding.
        return std::fabs(number) * static_cast<double>(MTime::ticksPerUnit(MTime::uiUnit())) < 0x1p62;
    }
    switch (attribute.numericType) {
    case MFnNumericData::kByte:
        return within(0.0, 255.0);
    case MFnNumericData::kChar:
        return within(-128.0, 127.0);
    case MFnNumericData::kShort:
        return within(-32768.0, 32767.0);
    case MFnNumericData::kLong:
        return within(-2147483648.0, 2147483647.0);
    case MFnNumericData::kInt64:
        // The upper bound is exclusive because 2^63 - 1 has no exact double and would round up to
        // 2^63, which a 64-bit integer cannot hold.
        return number >= -0x1p63 && number < 0x1p63;
    case MFnNumericData::kFloat:
        return within(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    default:
        return true;
    }
}

// A slot without children puts its own number in the first place, so callers can read plain and
// compound slots alike. At most three children are gathered, and places beyond the last child keep
// their old contents. The pointer leads into the slot and lives no longer than it does.
double* packComponents(Slot& slot) {
    if (slot.children.empty()) {
        slot.value.packed[0] = slot.value.number;
    }
    for (std::size_t i = 0; i < slot.children.size() && i < 3; ++i) {
        slot.value.packed[i] = slot.children[i].value.number;
    }
    return slot.value.packed;
}

// A plain slot reads values[0] without looking at `count`, so at least one value must be passed.
// For a compound, the shorter of the two lengths decides, and the attribute's children must match
// the slot's in order, as Slot::make lays them out.
void unpackComponents(Slot& slot, const Attribute& attribute, const double* values, unsigned count) {
    if (slot.children.empty()) {
        writeNumber(slot.value, attribute, values[0]);
        return;
    }
    for (std::size_t i = 0; i < slot.children.size() && i < count; ++i) {
        writeNumber(slot.children[i].value, *attribute.children[i], values[i]);
    }
}

} // namespace wfhost
