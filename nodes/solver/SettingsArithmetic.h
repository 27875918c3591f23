#pragma once

// The arithmetic that turns the solver node's settings into the solver's: no host involved.

// 10 to the power of -accuracy, exact for every power a double holds exactly (1e-3 is the double nearest
// to 0.001).
double cgTolerance(int accuracy);

// How much stiffer than the reference sampling each step's damping acts: 1 unless consistent damping is
// on, else max(1, frameSamples / referenceFrameSamples), a reference below 1 read as 1.
double dampingConsistency(bool consistent, int frameSamples, int referenceFrameSamples);

// The seconds of one step: a frame divided by frameSamples x timeScale, each read as at least 1 (values
// below it come only through connections) and multiplied without overflow.
double timeStepSeconds(double secondsPerFrame, int frameSamples, int timeScale);
