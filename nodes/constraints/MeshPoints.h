#pragma once

#include <maya/MObject.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>

// Reading vertex positions out of mesh data, where an index from a scene value may name no vertex at all.
namespace weftrix {

// Vertex `index` of mesh data in object space; false, leaving `point` alone, when the data holds no mesh or
// the mesh has no such vertex.
bool meshVertex(const MObject& mesh, int index, MPoint& point);

// All points of mesh data in object space, as the data holds them; none when it holds no mesh.
MPointArray meshPoints(const MObject& mesh);

bool isVertexOf(const MPointArray& points, int index);

} // namespace weftrix
