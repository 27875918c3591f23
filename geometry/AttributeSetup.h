#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <initializer_list>
#include <utility>

// Adds the attributes in order; the first failure is reported with perror("addAttribute") and returned.
MStatus addAttributes(std::initializer_list<MObject> attributes);
// Declares each (cause, effect) pair in order; the first failure is reported with perror("attributeAffects")
// and returned.
MStatus declareAffects(std::initializer_list<std::pair<MObject, MObject>> pairs);
