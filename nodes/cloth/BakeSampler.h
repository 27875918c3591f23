#pragma once

#include <maya/MDagPath.h>
#include <maya/MSpace.h>

#include <vector>

// An animated mesh read at the frames a bake asks for.
class BakeSampler {
public:
    BakeSampler(const MDagPath& shape, MSpace::Space space) : shape_(shape), space_(space) {}

    // Moves the scene's current time to the frame (in the UI's time unit) and reads the mesh's points there
    // into `positions`, x, y and z per point; the point count is positions.size() / 3.
    void sample(double frame, std::vector<double>& positions) const;

private:
    MDagPath shape_;
    MSpace::Space space_;
};
