#include "commands/UserNumbers.h"

#include "eval/UnitConversion.h"
#include "graph/ValueAccess.h"
#include "plugs/PlugAccess.h"
#include "values/NumberText.h"

#include <cmath>

namespace wfhost {

namespace {

// Distances and angles are kept in internal units, times in ticks behind a number in the UI unit.
bool convertsForUsers(const Attribute& attribute) {
    return attribute.unit == UnitKind::Distance || attribute.unit == UnitKind::Angle;
}

double storedFromShown(double shown, const Attribute& attribute) {
    return convertsForUsers(attribute) ? userToInternal(shown, attribute.unit) : shown;
}

bool readsBackAs(double shown, const DataValue& value, const Attribute& attribute) {
    DataValue probe;
    writeNumber(probe, attribute, storedFromShown(shown, attribute));
    return probe.number == value.number;
}

} // namespace

double shownNumber(const DataValue& value, const Attribute& attribute) {
    const double number = readNumber(value, attribute);
    return convertsForUsers(attribute) ? internalToUser(number, attribute.unit) : number;
}

MStatus setShownNumber(const MPlug& plug, double shown) {
    return writePlugNumber(plug, storedFromShown(shown, *plug.path().attribute));
}

bool shownNumberFits(const Attribute& attribute, double shown) {
    return numberFitsType(attribute, storedFromShown(shown, attribute));
}

std::string shownNumberText(const DataValue& value, const Attribute& attribute) {
    if (attribute.kind == AttributeKind::Numeric && attribute.numericType == MFnNumericData::kBoolean) {
        return value.number != 0.0 ? "yes" : "no";
    }
    const double shown = shownNumber(value, attribute);
    // A conversion to the UI unit and back may miss the stored number by an ulp or two; a neighbour of the
    // shown number then hits it.
    double below = shown;
    double above = shown;
    for (int step = 0; step < 4; ++step) {
        if (readsBackAs(above, value, attribute)) {
            return formatNumber(above);
        }
        if (readsBackAs(below, value, attribute)) {
            return formatNumber(below);
        }
        above = std::nextafter(above, INFINITY);
        below = std::nextafter(below, -INFINITY);
    }
    return formatNumber(shown);
}

} // namespace wfhost
