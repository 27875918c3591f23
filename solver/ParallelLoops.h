#pragma once

// Loops over fewer items than this run on the calling thread: starting a team of threads costs more than
// such a loop does.
constexpr int kMinParallelCount = 1024;
