#pragma once

#include <maya/MPlug.h>

#include "graph/Attribute.h"
#include "graph/DataValue.h"

#include <string>

namespace wfhost {

// Numbers as users read and type them in scripts and scene files: distances, angles and times in their UI
// units (centimetres, degrees and frames by default), the rest as stored.
double shownNumber(const DataValue& value, const Attribute& attribute);
// Sets a plug from a number a user typed, held within the attribute's hard limits.
MStatus setShownNumber(const MPlug& plug, double shown);
// Whether a number a user typed is finite and fits the attribute's type once converted.
bool shownNumberFits(const Attribute& attribute, double shown);
// A text that setShownNumber reads back to the very number stored: "yes"/"no" for booleans, whole numbers
// for integers, and for unit values the UI-unit number nearest the shown one that converts back exactly.
std::string shownNumberText(const DataValue& value, const Attribute& attribute);

} // namespace wfhost
