#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

#include <initializer_list>

// Steps that the mesh nodes' set-up and evaluation share.

// Adds the attributes in order; a failure is reported with "addAttribute" and ends the adding.
MStatus addAttributesInOrder(std::initializer_list<const MObject*> attributes);
// Declares that each cause affects `affected`, in order; a failure is reported with "attributeAffects".
MStatus declareAffects(std::initializer_list<const MObject*> causes, const MObject& affected);
// Shows the node's name followed by the text as an error and hands the status back.
MStatus reportNodeError(const MStatus& status, const MString& nodeName, const char* text);
