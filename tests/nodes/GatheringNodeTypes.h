#pragma once

#include <maya/MPxNode.h>

// Stand-ins for the nodes the solver node reads by plug name: a constraint and a goal that hold the plugs
// the constraint and goal nodes publish, and a cloth that offers a stored state as set by the test.
inline constexpr const char* kConstraintStandIn = "constraintStandIn";
inline constexpr const char* kGoalStandIn = "goalStandIn";
inline constexpr const char* kClothStandIn = "clothStandIn";

// Loads the types once per program.
void loadGatheringNodeTypes();
