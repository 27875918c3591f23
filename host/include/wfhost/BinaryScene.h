#pragma once

#include <maya/MStatus.h>

#include <string>

namespace wfhost {

// The binary scene file: the same content as an ASCII scene (the plug-ins, the current time, every node,
// the storable values that differ from their defaults or sit in array elements, and the connections),
// with data values in their binary form. The file is "WFBS", a format version, the length of the body,
// the body, and the body's CRC-32; little-endian throughout.

// Whether a file begins as a binary scene does, and whether a name asks for the binary form (".wfb").
bool isBinaryScene(const std::string& path);
bool isBinarySceneName(const std::string& path);

// Writes the scene; the file is replaced only once the whole of it is written. Reports failures as errors.
MStatus writeBinaryScene(const std::string& path);
// Replaces the scene by the file's. A file that is not of this form, is cut short or damaged, or names
// a type, plug or value that does not fit is refused with an error; a file refused before anything was
// built leaves the scene as it was, one refused while building leaves a new, empty scene.
MStatus readBinaryScene(const std::string& path);

} // namespace wfhost
