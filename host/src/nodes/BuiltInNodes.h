#pragma once

namespace wfhost {

class TypeRegistry;

// Registers the host's own node types: "time", "transform", the animation curves "animCurveTL",
// "animCurveTA" and "animCurveTU", the shapes "mesh" and "nurbsCurve", and "meshPassThrough".
void registerBuiltInNodes(TypeRegistry& types);

} // namespace wfhost
