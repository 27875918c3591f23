#pragma once

namespace wfhost {

class TypeRegistry;

// Registers the host's own node types: "time", "transform" and the animation curves "animCurveTL",
// "animCurveTA" and "animCurveTU".
void registerBuiltInNodes(TypeRegistry& types);

} // namespace wfhost
