// One implicit time step: contact state, self-collision detection, assembly, reduction, solve,
// integration, collision correction and buffer rotation, with an interrupt poll after every stage.
#include <algorithm>

#include "solver/ClothSolver.h"
#include "solver/CorrectionPasses.h"
#include "solver/ParallelLoops.h"
#include "solver/Stopwatch.h"

void ClothSolver::setBufferRoles() {
    previousBuffer = bufferIndex % 3;
    currentBuffer = (bufferIndex + 1) % 3;
    nextBuffer = (bufferIndex + 2) % 3;
}

bool ClothSolver::interruptRequested() {
    if (!interrupt->isInterruptRequested()) {
        return false;
    }
    // What the step changed in place and a repeated step reads is put back: the plastic rest angles, and
    // the last step's position change, which is both the damping history and the solve's warm start.
    std::copy(plasticRestAnglesAtStepStart.begin(), plasticRestAnglesAtStepStart.end(),
              bendRestAngles.begin());
    std::copy(solutionAtStepStart.begin(), solutionAtStepStart.end(), fullSolution.data());
    interrupt->endComputation();
    return true;
}

void ClothSolver::resetDynamicBlockEntries() {
#pragma omp parallel for schedule(dynamic,                                                                   \
                                  100) if (blockEntryCount - staticBlockEntryCount >= kMinParallelCount)
    for (int entry = staticBlockEntryCount; entry < blockEntryCount; ++entry) {
        blockEntries[entry] = BlockEntry{};
    }
    blockEntryCount = staticBlockEntryCount;
}

void ClothSolver::reduceSystem() {
    int n = 0;
    for (int v = 0; v < vertexCount; ++v) {
        if (!inSystem[v]) {
            continue;
        }
        vertexToFree[v] = n;
        freeToVertex[n] = v;
        std::copy_n(&fullRhs[3 * v], 3, &reducedRhs[3 * n]);
        ++n;
    }
    freeVertexCount = n;
    freeDofCount = 3 * n;
}

void ClothSolver::scatterSolution() {
    for (int k = 0; k < freeVertexCount; ++k) {
        std::copy_n(&reducedSolution[3 * k], 3, &fullSolution[3 * freeToVertex[k]]);
    }
}

void ClothSolver::integrate() {
    const double* x = positionBuffers[currentBuffer].data();
    double* xNext = positionBuffers[nextBuffer].data();
    double* vNext = velocityBuffers[nextBuffer].data();
    const std::vector<double>& mass = materials.mass;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (mass[v] != 0.0) {
            for (int k = 0; k < 3; ++k) {
                xNext[3 * v + k] = x[3 * v + k] + fullSolution[3 * v + k];
            }
        } else if (constraintFlag[v] == 0) {
            // Nothing moves a massless free vertex; left alone, its rotating buffers would cycle through
            // three stale positions.
            std::copy_n(x + 3 * v, 3, xNext + 3 * v);
            std::fill_n(vNext + 3 * v, 3, 0.0);
        }
    }
    updateVelocities();
}

void ClothSolver::updateVelocities() {
    const double* xPrevious = positionBuffers[previousBuffer].data();
    const double* x = positionBuffers[currentBuffer].data();
    const double* xNext = positionBuffers[nextBuffer].data();
    double* vNext = velocityBuffers[nextBuffer].data();
    const std::vector<double>& mass = materials.mass;
    const double h = timeStep;
#pragma omp parallel for schedule(dynamic, 100) if (vertexCount >= kMinParallelCount)
    for (int v = 0; v < vertexCount; ++v) {
        if (mass[v] == 0.0) {
            continue;
        }
        // (1.5 x' - 2 x + 0.5 x'') / h, written in position changes: far from the origin the sum of the
        // positions themselves would lose the motion to cancellation, and a cloth at rest would drift.
        for (int k = 0; k < 3; ++k) {
            const int i = 3 * v + k;
            vNext[i] = (1.5 * (xNext[i] - x[i]) - 0.5 * (x[i] - xPrevious[i])) / h;
        }
    }
}

bool ClothSolver::correctCollisions(StepStats& stats) {
    const bool selfPasses = parameters.selfCollision && parameters.selfContinuous;
    if (!selfPasses && !parameters.solidCollision) {
        return true;
    }
    const auto poll = [this] { return interruptRequested(); };
    handler.lateResponse = 0;
    const CorrectionPassOutcome passes = runCorrectionPasses(
        [&](int pass) { return selfPasses ? handler.ApplyImpulse(pass) : handler.ApplySolidImpulse(pass); },
        [&] { handler.lateResponse = 1; }, poll);
    stats.correctionPasses = passes.passCount;
    if (passes.interrupted) {
        return false;
    }
    if (selfPasses && passes.unresolved) {
        return runFailSafe(
            [&](int iteration) {
                stats.failSafeIterations = iteration + 1;
                return handler.FailSafeProcedure(iteration);
            },
            poll);
    }
    return true;
}

int ClothSolver::Advance(StepStats& stats) {
    if (!interrupt) {
        interrupt = &defaultInterrupt;
    }
    interrupt->beginComputation();
    const Stopwatch stepClock;
    setBufferRoles();
    std::copy(bendRestAngles.begin(), bendRestAngles.end(), plasticRestAnglesAtStepStart.begin());
    std::copy_n(fullSolution.data(), fullSolution.size(), solutionAtStepStart.begin());
    const bool collisions = parameters.selfCollision || parameters.solidCollision;

    resetDynamicBlockEntries();
    if (parameters.solidCollision) {
        UpdateContactState();
        if (interruptRequested()) {
            return 0;
        }
    }

    const double detectionStart = stepClock.seconds();
    if (parameters.selfCollision) {
        detector.selfRecovery = parameters.selfRecovery;
        detector.updateBoxes(positionBuffers[currentBuffer].data());
        if (interruptRequested()) {
            return 0;
        }
        detector.analyzeIntersections();
        if (interruptRequested()) {
            return 0;
        }
        detector.findProximityPairs();
        if (interruptRequested()) {
            return 0;
        }
    }
    const double detectionEnd = stepClock.seconds();

    std::fill_n(fullRhs.data(), fullRhs.size(), 0.0);
    EvalA();
    Evalb();
    reduceSystem();
    // A build that ran out of memory leaves no matrix; the solve then keeps its warm start.
    BuildSystemMatrix();
    SetUpPreconditioner();
    const int iterations = ConjugateGradient(parameters.maxCGIteration, parameters.cgTolerance);
    scatterSolution();
    if (interruptRequested()) {
        return 0;
    }
    integrate();
    const double correctionStart = stepClock.seconds();

    if (collisions) {
        handler.sharpFeature = parameters.sharpFeature;
        handler.setPositions(positionBuffers[currentBuffer].data(), positionBuffers[nextBuffer].data());
    }
    stats.correctionPasses = 0;
    stats.failSafeIterations = 0;
    if (!correctCollisions(stats)) {
        return 0;
    }
    // With the collider switch off, no contact is found, and none of an earlier step is kept for the
    // next solve or the contact state.
    if (parameters.solidCollision) {
        handler.ApplyConstraint();
    } else if (collisions) {
        handler.resetContacts();
    }
    const double correctionEnd = stepClock.seconds();
    // Only the collision stages move the next positions after integration; without them its velocities
    // stand as they are.
    if (collisions) {
        updateVelocities();
    }
    const double stepEnd = stepClock.seconds();

    stats.cgIterations = iterations;
    stats.solveSeconds = detectionStart + (correctionStart - detectionEnd) + (stepEnd - correctionEnd);
    stats.collisionSeconds = (detectionEnd - detectionStart) + (correctionEnd - correctionStart);
    stats.totalSeconds = stats.solveSeconds + stats.collisionSeconds;

    bufferIndex = (bufferIndex + 1) % 3;
    setBufferRoles();
    colliders.swapBuffers();
    interrupt->endComputation();
    return 1;
}
