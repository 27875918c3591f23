#pragma once

#include <string>

// The built-in sample: a square sheet held flat at two corners of one side falls and swings under gravity,
// simulated through the solver's facade. One OBJ file and one report line per frame.
struct SampleSheetOptions {
    int resolution = 31; // vertices along each side
    int frames = 48;
    int stepsPerFrame = 2;
    std::string outputFolder = "out";
};

// Returns the process exit status: 0 when every frame was simulated and written.
int runSampleSheet(const SampleSheetOptions& options);
