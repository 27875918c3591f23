#pragma once

#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

namespace wfhost {

// A polygon mesh as MFnMesh::create takes it.
struct PrimitiveMesh {
    MPointArray points;
    MIntArray polygonCounts;
    MIntArray polygonConnects;
};

// A `width` (x) by `height` (z) plane in y = 0 centred on the origin, cut into `columns` x `rows` quads
// facing +y. Vertices run row by row from z = +height/2, each row from x = -width/2.
PrimitiveMesh planeMesh(double width, double height, int columns, int rows);

// A closed sphere of `radius` about the origin: `bands` bands from the south pole (-y) to the north pole,
// each cut into `sectors` around y; triangles at the poles, quads between, all facing out. Vertices run
// ring by ring from the south, each ring from +x towards -z, then the south and north poles.
PrimitiveMesh sphereMesh(double radius, int sectors, int bands);

// A closed cone about y, its base of `radius` at y = -height/2 and its apex at +height/2: `sectors` around y,
// the side cut into `bands` bands (quads, then triangles at the apex) and the base one polygon, all facing
// out. Vertices run ring by ring from the base, each ring from +x towards -z, then the apex.
PrimitiveMesh coneMesh(double radius, double height, int sectors, int bands);

} // namespace wfhost
