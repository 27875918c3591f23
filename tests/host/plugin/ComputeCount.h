#pragma once

// How many computes the test plug-in's nodes ran since the last reset; testComputeCount reports it.
inline int computeCalls = 0;
