// The dynamic state as it leaves and re-enters the solver, and the resets of a new pose or a resume.
#include <algorithm>
#include <functional>
#include <utility>

#include "solver/ClothSolver.h"

namespace {

// Reorders three buffers so that buffer 0, 1 and 2 hold what the roles previous, current and next held.
void putRolesInPlace(std::vector<double> (&buffers)[3], int previous, int current, int next) {
    // All three vectors are moved out before a slot is written, since a slot may still hold what
    // another role needs. The indices must be distinct, or one buffer would be taken twice and
    // come out empty. With roles 1, 2, 0, buffer 0 gets old buffer 1, buffer 1 gets old 2 and
    // buffer 2 gets old 0.
    std::vector<double> ordered[3] = {std::move(buffers[previous]), std::move(buffers[current]),
                                      std::move(buffers[next])};
    for (int slot = 0; slot < 3; ++slot) {
        buffers[slot] = std::move(ordered[slot]);
    }
}

} // namespace

// A slot names a role, not an array index: 1, like every value other than 0 and 2, means the
// current buffer.
int ClothSolver::slotBuffer(int slot) const {
    switch (slot) {
    case 0:
        return previousBuffer;
    case 2:
        return nextBuffer;
    default:
        return currentBuffer;
    }
}

const double* ClothSolver::getPositions(int slot) const {
    return positionBuffers[slotBuffer(slot)].data();
}

const double* ClothSolver::getVelocities(int slot) const {
    return velocityBuffers[slotBuffer(slot)].data();
}

// The block order, current before previous and positions before velocities, is the layout
// restoreState reads back by index. The next buffer is not saved.
int ClothSolver::saveState(std::vector<double>& state) const {
    state.clear();
    state.reserve(static_cast<std::size_t>(4 * dofCount));
    for (const std::vector<double>* block :
         {&positionBuffers[currentBuffer], &positionBuffers[previousBuffer], &velocityBuffers[currentBuffer],
          &velocityBuffers[previousBuffer]}) {
        state.insert(state.end(), block->begin(), block->end());
    }
    return 4 * dofCount;
}

int ClothSolver::restoreState(const std::vector<double>& state) {
    // A state of the wrong length is refused before anything is written, so the solver keeps what
    // it had.
    if (state.size() != static_cast<std::size_t>(4 * dofCount)) {
        return 0;
    }
    const auto block = [&](int index) { return state.begin() + index * dofCount; };
    std::copy(block(0), block(1), positionBuffers[currentBuffer].begin());
    std::copy(block(1), block(2), positionBuffers[previousBuffer].begin());
    std::copy(block(2), block(3), velocityBuffers[currentBuffer].begin());
    std::copy(block(3), block(4), velocityBuffers[previousBuffer].begin());
    // The last position change is both the damping history and the next solve's warm start: a resumed
    // state carries it as the step between its two positions.
    std::transform(block(0), block(1), block(1), fullSolution.data(), std::minus<>());
    // This must follow the copies, because holdAtRest spreads the current position just restored.
    // For a vertex without neighbours it replaces the restored previous position and both
    // velocities.
    for (int v = 0; v < vertexCount; ++v) {
        if (neighbourLists[v].neighbours.empty()) {
            holdAtRest(v);
        }
    }
    return 1;
}

// Covers all three buffers whatever their roles, so the vertex shows no motion after the roles
// change.
void ClothSolver::holdAtRest(int v) {
    const double* x = &positionBuffers[currentBuffer][3 * v];
    for (int role = 0; role < 3; ++role) {
        std::copy_n(x, 3, &positionBuffers[role][3 * v]);
        std::fill_n(&velocityBuffers[role][3 * v], 3, 0.0);
    }
}

bool ClothSolver::setInitialPose(const std::vector<double>& positions) {
    if (positions.size() != static_cast<std::size_t>(dofCount)) {
        return false;
    }
    // With the same pose in every buffer, it does not matter which roles resetDynamics assigns
    // afterwards.
    for (int role = 0; role < 3; ++role) {
        std::copy(positions.begin(), positions.end(), positionBuffers[role].begin());
        std::fill(velocityBuffers[role].begin(), velocityBuffers[role].end(), 0.0);
    }
    resetDynamics();
    return true;
}

void ClothSolver::clearDynamics() {
    // The reorder has to come first: resetDynamics sets the roles anew, and after that the old
    // indices needed to find the current and previous data are gone.
    putRolesInPlace(positionBuffers, previousBuffer, currentBuffer, nextBuffer);
    putRolesInPlace(velocityBuffers, previousBuffer, currentBuffer, nextBuffer);
    resetDynamics();
}

// Leaves positions and velocities alone, so callers put those buffers in order beforehand. Zeroing
// fullSolution also drops the last position change, so the next solve starts without warm start or
// damping history.
void ClothSolver::resetDynamics() {
    std::fill(diagonalBlocks.begin(), diagonalBlocks.end(), Matrix3{});
    std::fill(filterMatrices.begin(), filterMatrices.end(), Matrix3{});
    std::fill(force.begin(), force.end(), 0.0);
    std::fill(constrainedPositions.begin(), constrainedPositions.end(), 0.0);
    std::fill(constraintFlag.begin(), constraintFlag.end(), std::int8_t{0});
    std::fill(contactState.begin(), contactState.end(), std::uint8_t{0});
    fitFieldToVertices();
    for (auto* work : {&preconditionedResidual, &searchDirection, &directionProduct, &reducedResidual,
                       &fullRhs, &fullSolution, &reducedRhs, &reducedSolution}) {
        std::fill_n(work->data(), work->size(), 0.0);
    }
    currentFrame = -1;
    bufferIndex = 0;
    setBufferRoles();
    handler.resetContacts();
}

void ClothSolver::syncPositionBuffers() {
    for (int v = 0; v < vertexCount; ++v) {
        holdAtRest(v);
    }
}

int ClothSolver::getVertexContactState(int v) const {
    if (v < 0 || v >= vertexCount) {
        return 0;
    }
    // A vertex without neighbours reports 2 whatever contactState holds for it; an index out of
    // range reports 0.
    return neighbourLists[v].neighbours.empty() ? 2 : contactState[v];
}

// The pointer leads to the solver's own angles, so writes through it change them in place.
double* ClothSolver::getBendRestAngles(int& count) {
    count = bendCount;
    return bendRestAngles.data();
}
