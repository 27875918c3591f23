// Reading an animated mesh's points at a frame for a bake.
#include "nodes/cloth/BakeSampler.h"

#include <maya/MFnMesh.h>
#include <maya/MGlobal.h>
#include <maya/MPointArray.h>

void BakeSampler::sample(double frame, std::vector<double>& positions) const {
    MGlobal::viewFrame(frame);
    MPointArray points;
    MFnMesh(shape_).getPoints(points, space_);
    positions.resize(3 * static_cast<std::size_t>(points.length()));
    for (unsigned i = 0; i < points.length(); ++i) {
        positions[3 * i] = points[i].x;
        positions[3 * i + 1] = points[i].y;
        positions[3 * i + 2] = points[i].z;
    }
}
