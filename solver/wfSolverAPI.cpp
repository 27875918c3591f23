/*
 * Each facade call becomes one access to the ClothSolver held in the unique_ptr, and the solver's
 * result goes back to the caller unchanged. Much of it forwards to a solver method, while the
 * frame numbers and a few settings are solver fields read or written in place, and some queries
 * reach into its detector, materials and strain. The facade keeps no state besides that pointer,
 * so what one call sets is seen by the next only through the solver. None of these functions tests
 * the pointer, so a caller must ask isValid() before using them.
 */
#include "solver/wfSolverAPI.h"

#include <algorithm>
#include <new>

#include "solver/ClothSolver.h"

int pluginVersion() {
    return 41;
}

// The nothrow form of new gives null when the memory cannot be had, instead of throwing.
// Delegating to the adopting constructor stores that null like any other pointer, and isValid()
// then answers false.
wfSolverAPI::wfSolverAPI() : wfSolverAPI(std::unique_ptr<ClothSolver>(new (std::nothrow) ClothSolver())) {}

// Takes over ownership, so the caller's pointer is empty afterwards. A null is stored as it is.
wfSolverAPI::wfSolverAPI(std::unique_ptr<ClothSolver> adopted) : solver(std::move(adopted)) {}

// Defaulted here and not in the header, because destroying the unique_ptr needs the complete
// ClothSolver, which the header only declares.
wfSolverAPI::~wfSolverAPI() = default;

bool wfSolverAPI::setupMesh(const MeshGeometry& mesh) {
    return solver->setupMesh(mesh);
}

// Only the pointer is handed on and nothing here deletes it, so the lender has to keep the object
// alive for as long as the solver may ask it.
void wfSolverAPI::setInterrupt(wfInterrupt* lent) {
    solver->interrupt = lent;
}

// Goes through the solver's method although the getter below reads the field directly. Assigning
// the field here would bypass the method.
void wfSolverAPI::setTimeStep(double h) {
    solver->setTimeStep(h);
}

double wfSolverAPI::getTimeStep() const {
    return solver->timeStep;
}

void wfSolverAPI::setParameters(const SolverParameters& settings) {
    solver->setParameters(settings);
}

int wfSolverAPI::getCurrentFrame() const {
    return solver->currentFrame;
}
// A plain assignment: it records the number and sends no input. The same holds for the constraint,
// spring, field, goal and rest shape frames below, whose records or values travel through their
// own setters.
void wfSolverAPI::setCurrentFrame(int frame) {
    solver->currentFrame = frame;
}
int wfSolverAPI::getContactStateFrame() const {
    return solver->contactStateFrame;
}
// Unlike the other frame numbers, this one is set through a solver method, so it must not be
// turned into a field assignment to match its neighbours.
void wfSolverAPI::setContactStateFrame(int frame) {
    solver->setContactStateFrame(frame);
}
int wfSolverAPI::getConstraintFrame() const {
    return solver->constraintFrame;
}
void wfSolverAPI::setConstraintFrame(int frame) {
    solver->constraintFrame = frame;
}
int wfSolverAPI::getSpringFrame() const {
    return solver->springFrame;
}
void wfSolverAPI::setSpringFrame(int frame) {
    solver->springFrame = frame;
}
int wfSolverAPI::getFieldFrame() const {
    return solver->fieldFrame;
}
void wfSolverAPI::setFieldFrame(int frame) {
    solver->fieldFrame = frame;
}
int wfSolverAPI::getGoalFrame() const {
    return solver->goalFrame;
}
void wfSolverAPI::setGoalFrame(int frame) {
    solver->goalFrame = frame;
}
int wfSolverAPI::getRestShapeFrame() const {
    return solver->restShapeFrame;
}
void wfSolverAPI::setRestShapeFrame(int frame) {
    solver->restShapeFrame = frame;
}

// The result must reach the caller, as it does for the maps below: false is the only sign here
// that the list was refused.
bool wfSolverAPI::setMaterials(const std::vector<MaterialInput>& list) {
    return solver->setMaterials(list);
}
bool wfSolverAPI::setAirDragMap(const std::vector<double>& values) {
    return solver->setAirDragMap(values);
}
bool wfSolverAPI::setFieldMap(const std::vector<double>& values) {
    return solver->setFieldMap(values);
}
bool wfSolverAPI::setFrictionMap(const std::vector<double>& values) {
    return solver->setFrictionMap(values);
}
bool wfSolverAPI::setDensityMap(const std::vector<double>& values) {
    return solver->setDensityMap(values);
}
bool wfSolverAPI::setStretchMap(const std::vector<double>& values) {
    return solver->setStretchMap(values);
}
bool wfSolverAPI::setCompressionMap(const std::vector<double>& values) {
    return solver->setCompressionMap(values);
}
bool wfSolverAPI::setStretchDampMap(const std::vector<double>& values) {
    return solver->setStretchDampMap(values);
}
bool wfSolverAPI::setShearMap(const std::vector<double>& values) {
    return solver->setShearMap(values);
}
bool wfSolverAPI::setBendMap(const std::vector<double>& values) {
    return solver->setBendMap(values);
}
bool wfSolverAPI::setBendDampMap(const std::vector<double>& values) {
    return solver->setBendDampMap(values);
}
bool wfSolverAPI::setPlasticityMap(const std::vector<double>& values) {
    return solver->setPlasticityMap(values);
}
bool wfSolverAPI::setWrinkleMap(const std::vector<double>& values) {
    return solver->setWrinkleMap(values);
}
bool wfSolverAPI::setRubberMap(const std::vector<double>& values) {
    return solver->setRubberMap(values);
}
bool wfSolverAPI::setSelfCollisionMap(const std::vector<double>& values) {
    return solver->setSelfCollisionMap(values);
}
bool wfSolverAPI::setSolidCollisionMap(const std::vector<double>& values) {
    return solver->setSolidCollisionMap(values);
}
bool wfSolverAPI::setSolutionMap(const std::vector<double>& values) {
    return solver->setSolutionMap(values);
}
bool wfSolverAPI::setSoftConstraintMap(const std::vector<double>& values) {
    return solver->setSoftConstraintMap(values);
}
bool wfSolverAPI::setProximityCriterionMap(const std::vector<double>& values) {
    return solver->setProximityCriterionMap(values);
}
bool wfSolverAPI::setThicknessMap(const std::vector<double>& values) {
    return solver->setThicknessMap(values);
}
bool wfSolverAPI::setPressureMap(const std::vector<double>& values) {
    return solver->setPressureMap(values);
}
bool wfSolverAPI::setGravityMap(const std::vector<double>& values) {
    return solver->setGravityMap(values);
}
bool wfSolverAPI::setViscousDampMap(const std::vector<double>& values) {
    return solver->setViscousDampMap(values);
}
bool wfSolverAPI::setLengthScaleMap(const std::vector<double>& values) {
    return solver->setLengthScaleMap(values);
}
// The one map of integers; the others carry doubles.
bool wfSolverAPI::setCollisionRegionMap(const std::vector<int>& values) {
    return solver->setCollisionRegionMap(values);
}

// Replaces the table for colliders only. The cloth-to-cloth table is a separate object, so sending
// one leaves the other as it was.
void wfSolverAPI::setSolidCollisionRelations(const CollisionRelationTable& table) {
    solver->colliderRelations.replace(table);
}
void wfSolverAPI::setClothCollisionRelations(const CollisionRelationTable& table) {
    solver->clothRelations.replace(table);
}

void wfSolverAPI::setColliders(const std::vector<ColliderInput>& list) {
    solver->setColliders(list);
}
// Returns a result where setColliders has none, because an update can be refused; the caller can
// then fall back to setColliders.
bool wfSolverAPI::updateColliders(const std::vector<ColliderInput>& list) {
    return solver->updateColliders(list);
}
void wfSolverAPI::clearColliders() {
    solver->clearColliders();
}

// Hands out the address of the solver's own array without copying, so the caller must neither free
// it nor keep it across a call that may refill the array.
const double* wfSolverAPI::getMasses() const {
    return solver->materials.mass.data();
}
double wfSolverAPI::getThickness() const {
    return solver->detector.thickness;
}
int wfSolverAPI::getVertexCount() const {
    return solver->vertexCount;
}

int wfSolverAPI::advance(StepStats& stats) {
    return solver->Advance(stats);
}

// The clamp has to come before the cast, while the count is still signed: -3 and 0 both become 1,
// and 5 stays 5. After the cast a negative count could no longer be told from a large one.
int wfSolverAPI::advanceFrame(StepStats& stats, int subSteps, StateSequence& states) {
    // A negative count would become billions of unsigned sub-steps.
    return solver->AdvanceFrame(stats, static_cast<unsigned>(std::max(subSteps, 1)), states);
}

void wfSolverAPI::setInterpolateInputs(bool keyed) {
    solver->interpolateInputs = keyed;
}
void wfSolverAPI::setConstraints(const std::vector<ConstraintInput>& records) {
    solver->setConstraints(records);
}
void wfSolverAPI::setSprings(const std::vector<SpringInput>& records) {
    solver->setSprings(records);
}
void wfSolverAPI::setAttachSprings(const std::vector<AttachSpringInput>& records) {
    solver->setAttachSprings(records);
}
void wfSolverAPI::setGoals(const std::vector<GoalInput>& records) {
    solver->setGoals(records);
}
void wfSolverAPI::setRestShapes(const std::vector<RestShapeInput>& records) {
    solver->setRestShapes(records);
}
void wfSolverAPI::setVelocityField(const std::vector<double>& field) {
    solver->setVelocityField(field);
}
void wfSolverAPI::setExternalForce(const std::vector<double>& forces) {
    solver->setExternalForce(forces);
}
void wfSolverAPI::setReferenceAcceleration(double x, double y, double z) {
    solver->setReferenceAcceleration(x, y, z);
}

const double* wfSolverAPI::getPositions() const {
    return solver->getPositions(1);
}
const double* wfSolverAPI::getVelocities() const {
    return solver->getVelocities(1);
}
int wfSolverAPI::saveState(std::vector<double>& state) const {
    return solver->saveState(state);
}
int wfSolverAPI::restoreState(const std::vector<double>& state) {
    return solver->restoreState(state);
}
bool wfSolverAPI::setInitialPose(const std::vector<double>& positions) {
    return solver->setInitialPose(positions);
}
void wfSolverAPI::clearDynamics() {
    solver->clearDynamics();
}
void wfSolverAPI::syncPositionBuffers() {
    solver->syncPositionBuffers();
}
// The one array handed out for writing: the pointer is not const, so the function is not const
// either. The solver fills count through the reference.
double* wfSolverAPI::getBendRestAngles(int& count) {
    return solver->getBendRestAngles(count);
}
int wfSolverAPI::getVertexContactState(int vertex) const {
    return solver->getVertexContactState(vertex);
}
bool wfSolverAPI::isVertexInProximity(int vertex) const {
    return solver->detector.isVertexInProximity(vertex);
}
bool wfSolverAPI::isVertexIntersecting(int vertex) const {
    return solver->detector.isVertexIntersecting(vertex);
}
// Gives only success or failure; the values are read afterwards with getStrainMap(). It is not
// const, since the result is kept in the solver and takes the place of the last step's strain.
bool wfSolverAPI::calcStrainEnergy(const std::vector<double>& positions) {
    return solver->CalcStrainEnergy(positions);
}
const double* wfSolverAPI::getStrainMap() const {
    return solver->strain.data();
}
