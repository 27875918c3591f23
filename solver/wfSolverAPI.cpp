#include "solver/wfSolverAPI.h"

#include <new>

#include "solver/ClothSolver.h"

int pluginVersion() { return 41; }

wfSolverAPI::wfSolverAPI() : wfSolverAPI(std::unique_ptr<ClothSolver>(new (std::nothrow) ClothSolver())) {}

wfSolverAPI::wfSolverAPI(std::unique_ptr<ClothSolver> adopted) : solver(std::move(adopted)) {}

wfSolverAPI::~wfSolverAPI() = default;

bool wfSolverAPI::setupMesh(const MeshGeometry& mesh) { return solver->setupMesh(mesh); }

void wfSolverAPI::setInterrupt(wfInterrupt* lent) { solver->interrupt = lent; }

void wfSolverAPI::setTimeStep(double h) { solver->setTimeStep(h); }

double wfSolverAPI::getTimeStep() const { return solver->timeStep; }

void wfSolverAPI::setParameters(const SolverParameters& settings) { solver->setParameters(settings); }

int wfSolverAPI::getCurrentFrame() const { return solver->currentFrame; }
void wfSolverAPI::setCurrentFrame(int frame) { solver->currentFrame = frame; }
int wfSolverAPI::getContactStateFrame() const { return solver->contactStateFrame; }
int wfSolverAPI::getConstraintFrame() const { return solver->constraintFrame; }
void wfSolverAPI::setConstraintFrame(int frame) { solver->constraintFrame = frame; }
int wfSolverAPI::getSpringFrame() const { return solver->springFrame; }
void wfSolverAPI::setSpringFrame(int frame) { solver->springFrame = frame; }
int wfSolverAPI::getFieldFrame() const { return solver->fieldFrame; }
void wfSolverAPI::setFieldFrame(int frame) { solver->fieldFrame = frame; }
int wfSolverAPI::getGoalFrame() const { return solver->goalFrame; }
void wfSolverAPI::setGoalFrame(int frame) { solver->goalFrame = frame; }
int wfSolverAPI::getRestShapeFrame() const { return solver->restShapeFrame; }
void wfSolverAPI::setRestShapeFrame(int frame) { solver->restShapeFrame = frame; }

double wfSolverAPI::getThickness() const { return solver->detector.thickness; }
int wfSolverAPI::getVertexCount() const { return solver->vertexCount; }
