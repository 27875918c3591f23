#pragma once

#include <string>

// The built-in sample: a square sheet held flat at two corners of one side falls and swings under gravity,
// simulated through the solver's facade; or, draped over a sphere, a free 2 m sheet falls from 1.5 m above
// the centre of a sphere of radius 0.6 onto it, colliding with the sphere and with itself. One OBJ file
// and one report line per frame (and the sphere's OBJ once).
struct SampleSheetOptions {
    int resolution = 31; // vertices along each side
    int frames = 48;
    int stepsPerFrame = 2;
    bool drapeOverSphere = false;
    std::string outputFolder = "out";
};

// Returns the process exit status: 0 when every frame was simulated and written.
int runSampleSheet(const SampleSheetOptions& options);
