#pragma once

#include <string>

namespace wfhost {

// The scene as a script that rebuilds it: "requires" for each plug-in whose node types it uses, the UI
// units, the current time, every node (a DAG parent before its children) with the attributes added to it,
// its storable values and aliases, the values of the default nodes after "select -ne", and every connection
// in the order in which it was made.
std::string sceneText();

} // namespace wfhost
