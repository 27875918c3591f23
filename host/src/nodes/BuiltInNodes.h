#pragma once

namespace wfhost {

class TypeRegistry;

// Registers the host's own node types: "time", "transform", the animation curves "animCurveTL",
// "animCurveTA" and "animCurveTU", and the shapes "mesh" and "nurbsCurve".
void registerBuiltInNodes(TypeRegistry& types);

} // namespace wfhost
