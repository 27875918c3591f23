#pragma once

#include <omp.h>

// The number of threads that a parallel loop started now runs on.
inline int parallelTeamSize() {
    int team = 0;
#pragma omp parallel
#pragma omp single
    team = omp_get_num_threads();
    return team;
}
