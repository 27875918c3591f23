#pragma once

#include <maya/MPxNode.h>

// Stand-ins for the nodes the solver node reads by plug name, where a test needs what the plug-in's own nodes
// never publish: a constraint whose plugs hold whatever the test sets, and a cloth that offers a stored
// state as set by the test.
inline constexpr const char* kConstraintStandIn = "constraintStandIn";
inline constexpr const char* kClothStandIn = "clothStandIn";

// Loads the types once per program.
void loadGatheringNodeTypes();
