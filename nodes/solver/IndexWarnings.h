#pragma once

#include <maya/MObject.h>

// A cloth-local vertex index at or past its cloth's vertex count would land on the next cloth of the merged
// mesh, where the solver cannot see the mistake: what holds it is left out, and the user told which node
// named it.
void warnIndexOutsideCloth(const MObject& node, int index, const MObject& cloth, int vertexCount);
