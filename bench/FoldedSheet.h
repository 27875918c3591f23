#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "solver/ClothSolver.h"
#include "solver/MeshGeometry.h"

// A unit sheet of side x side vertices whose half beyond x = 0.5 lies folded over the other half, shifted
// by a third of a cell; folded vertex v lies foldedHeight(v) thickness units above the lower half.
MeshGeometry foldedSheetMesh(int side, const std::function<double(int)>& foldedHeight);

// Sets `solver` up over `mesh` with the sample cotton, 48 steps per second and self-collision held by the
// repulsion alone: no correction passes, no collider contact.
void setUpFoldedSheetSolver(ClothSolver& solver, const MeshGeometry& mesh, bool selfRecovery);

// A folded sheet's solver and the state every benchmark iteration starts from.
struct FoldedSheetScene {
    ClothSolver solver;
    std::vector<double> state;
};

// Folded-sheet scenes built on first use, one per key: setting a large sheet up costs more than the runs
// that use it. `mesh` makes the key's folded mesh.
class FoldedSheetScenes {
public:
    FoldedSheetScenes(std::function<MeshGeometry(int)> mesh, bool selfRecovery);
    FoldedSheetScene& operator[](int key);

private:
    std::function<MeshGeometry(int)> mesh_;
    bool selfRecovery_;
    std::map<int, std::unique_ptr<FoldedSheetScene>> scenes_;
};

inline double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
