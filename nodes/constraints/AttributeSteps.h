#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>

#include <initializer_list>

// The steps of a node type's initialize that report their own failure: each one, when the host refuses it,
// prints the given text with MStatus::perror and returns the host's status, so that initialize can return
// it at once.
namespace weftrix {

MStatus addAttributeReporting(const MObject& attribute, const char* failureText);

// An attribute and the text that reports its refusal.
struct AttributeToAdd {
    const MObject& attribute;
    const char* failureText;
};
// Adds the attributes in order and stops at the first refusal.
MStatus addAttributesReporting(std::initializer_list<AttributeToAdd> attributes);
MStatus attributeAffectsReporting(const MObject& whenChanges, const MObject& isAffected,
                                  const char* failureText);
// For an attribute creation whose status the caller kept.
MStatus reportCreation(const MStatus& creationStatus, const char* failureText);

} // namespace weftrix
