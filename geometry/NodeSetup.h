#pragma once

#include <maya/MDataBlock.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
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
// Puts the data into the output handle of `attribute` and marks `plug` clean, reporting a failure of
// either step after the node's name (": Error in getting data handle", ": Error in cleaning output plug").
MStatus setOutputAndClean(MDataBlock& block, const MPlug& plug, const MObject& attribute, const MObject& data,
                          const MString& nodeName);
