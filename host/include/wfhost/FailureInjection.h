#pragma once

#include <string>

namespace wfhost {

// Makes host calls fail on purpose, so that tests reach the failure paths of a plug-in's code.
// Operations: "attributeCreate" (each attribute an attribute function set's create makes, the compound and
// each child of a two-, three- or four-number attribute counted apart), "addAttribute",
// "attributeAffects", "addToManipConnectTable", "registerData", "registerNode", "registerCommand",
// "registerUI", "deregisterData", "deregisterNode", "deregisterCommand".

// The `nth` call (from 1) of the operation from now on fails; one failure per operation at a time.
void failNthCall(const std::string& operation, unsigned nth);
// Forgets every planned failure and the calls counted.
void clearInjectedFailures();

} // namespace wfhost
