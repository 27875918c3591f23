#pragma once

#include "solver/ClothSolver.h"

// A set-up sheet of side x side vertices with one material, slightly crumpled so that every direction
// and hinge carries a force. Built once per size and kept for the life of the benchmark program.
ClothSolver& crumpledSheet(int side);
