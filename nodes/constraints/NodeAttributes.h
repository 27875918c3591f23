#pragma once

#include <maya/MFnNumericData.h>
#include <maya/MObject.h>

// Attribute kinds that several of the plug-in's node types declare alike.
namespace weftrix {

// A keyable double that cannot go below 0 (a length, a stiffness, a damping), with a soft maximum for the
// slider when `softMaximum` is above 0.
MObject createNonNegativeSetting(const char* longName, const char* shortName, double value,
                                 double softMaximum = 0.0);

// A keyable on/off switch.
MObject createSwitch(const char* longName, const char* shortName, bool value = true);

// A number or numeric compound that the node computes (not writable), 0 at first.
MObject createNumericOutput(const char* longName, const char* shortName, MFnNumericData::Type type);

// A message attribute that only links this node to a reader (not writable).
MObject createMessageSource(const char* longName, const char* shortName);

} // namespace weftrix
