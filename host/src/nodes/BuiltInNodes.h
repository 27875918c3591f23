#pragma once

namespace wfhost {

class TypeRegistry;

// Registers the host's own node types: "time", "transform", the animation curves "animCurveTL",
// "animCurveTA" and "animCurveTU", the shapes "mesh" and "nurbsCurve", "meshPassThrough", and the mesh
// creation nodes "polyPlane", "polySphere" and "polyCone".
void registerBuiltInNodes(TypeRegistry& types);

} // namespace wfhost
