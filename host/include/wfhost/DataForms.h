#pragma once

#include <maya/MArgList.h>
#include <maya/MObject.h>

#include <string>

namespace wfhost {

// The scene-file forms of data values, for the scene readers and writers: host data (mesh, nurbsCurve,
// Int32Array, doubleArray, vectorArray) and registered plug-in data, by the type name a scene gives.

// A value's type name and ASCII form (tokens separated by white space); false for an object that has none.
bool writeDataASCII(const MObject& data, std::string& typeName, std::string& text);
// A new value read from the tokens that follow its type name. Refused (a null object and the reason) for an
// unknown type, a reader that fails, or tokens that do not hold exactly one value: a reader that ran past
// them was cut short, one that left some did not take the whole value.
MObject readDataASCII(const std::string& typeName, const MArgList& tokens, std::string& error);

bool writeDataBinary(const MObject& data, std::string& typeName, std::string& bytes);
// A new value read from its binary form, refused likewise when the reader fails, runs past the bytes or
// leaves some of them unread.
MObject readDataBinary(const std::string& typeName, const std::string& bytes, std::string& error);

} // namespace wfhost
