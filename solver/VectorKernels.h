#pragma once

#include <cstddef>

// The level-1 kernels of the linear solve over n doubles with unit stride: OpenMP loops over chunks whose
// size depends on n alone, never on the thread count. The dot product sums each chunk in a fixed order and
// adds the chunk sums in chunk order, so every result is the same, bit for bit, on any number of threads.
namespace vectorKernels {

// Returns x . y.
double dot(std::size_t n, const double* x, const double* y);
// y := x. The ranges must not overlap.
void copy(std::size_t n, const double* x, double* y);
// y := y + alpha x.
void axpy(std::size_t n, double alpha, const double* x, double* y);

} // namespace vectorKernels
