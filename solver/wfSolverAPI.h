#pragma once

#include <memory>
#include <vector>

#include "solver/ColliderInput.h"
#include "solver/MaterialInput.h"
#include "solver/SolverInputs.h"
#include "solver/SolverParameters.h"
#include "solver/StateSequence.h"
#include "solver/StepStats.h"
#include "solver/collision/CollisionRelations.h"
#include "solver/wfInterrupt.h"

class ClothSolver;
struct MeshGeometry;

// The plug-in's version number, reported by the version flag of its script command.
int pluginVersion();

// The only door into the simulation core. It owns one ClothSolver and forwards to it. Every operation
// but isValid requires a valid facade.
class wfSolverAPI {
public:
    // Creates the solver; when that fails the facade is invalid and its owner reports it.
    wfSolverAPI();
    // Adopts an already created solver, which may be null.
    explicit wfSolverAPI(std::unique_ptr<ClothSolver> adopted);
    virtual ~wfSolverAPI();
    wfSolverAPI(const wfSolverAPI&) = delete;
    wfSolverAPI& operator=(const wfSolverAPI&) = delete;

    bool isValid() const { return solver != nullptr; }

    // Builds the solver's mesh from the merged record; false for a refused record or when memory runs out,
    // and the owner then reports that the solver could not be created.
    bool setupMesh(const MeshGeometry& mesh);

    // The interface stays owned by the lender; null goes back to the one that never interrupts.
    void setInterrupt(wfInterrupt* lent);
    void setTimeStep(double h);
    double getTimeStep() const;
    void setParameters(const SolverParameters& settings);

    int getCurrentFrame() const;
    void setCurrentFrame(int frame);
    int getContactStateFrame() const;
    void setContactStateFrame(int frame);
    int getConstraintFrame() const;
    void setConstraintFrame(int frame);
    int getSpringFrame() const;
    void setSpringFrame(int frame);
    int getFieldFrame() const;
    void setFieldFrame(int frame);
    int getGoalFrame() const;
    void setGoalFrame(int frame);
    int getRestShapeFrame() const;
    void setRestShapeFrame(int frame);

    // The maps first, the length-scale map again before every setMaterials. Each setter refuses (false) a
    // vector whose length is not the vertex count; setMaterials refuses a list that lacks a pattern id.
    bool setMaterials(const std::vector<MaterialInput>& list);
    bool setAirDragMap(const std::vector<double>& values);
    bool setFieldMap(const std::vector<double>& values);
    bool setFrictionMap(const std::vector<double>& values);
    bool setDensityMap(const std::vector<double>& values);
    bool setStretchMap(const std::vector<double>& values);
    bool setCompressionMap(const std::vector<double>& values);
    bool setStretchDampMap(const std::vector<double>& values);
    bool setShearMap(const std::vector<double>& values);
    bool setBendMap(const std::vector<double>& values);
    bool setBendDampMap(const std::vector<double>& values);
    bool setPlasticityMap(const std::vector<double>& values);
    bool setWrinkleMap(const std::vector<double>& values);
    bool setRubberMap(const std::vector<double>& values);
    bool setSelfCollisionMap(const std::vector<double>& values);
    bool setSolidCollisionMap(const std::vector<double>& values);
    bool setSolutionMap(const std::vector<double>& values);
    bool setSoftConstraintMap(const std::vector<double>& values);
    bool setProximityCriterionMap(const std::vector<double>& values);
    bool setThicknessMap(const std::vector<double>& values);
    bool setPressureMap(const std::vector<double>& values);
    bool setGravityMap(const std::vector<double>& values);
    bool setViscousDampMap(const std::vector<double>& values);
    bool setLengthScaleMap(const std::vector<double>& values);
    bool setCollisionRegionMap(const std::vector<int>& values);

    // Which cloths collide with which colliders, and with which cloths (the diagonal: with themselves).
    // Copied whole; a table never sent, or a row or entry it lacks, lets the pair collide.
    void setSolidCollisionRelations(const CollisionRelationTable& table);
    void setClothCollisionRelations(const CollisionRelationTable& table);

    // Colliders, merged in list order: setColliders when their topology changed, updateColliders when only
    // their points moved (refused, nothing changed, for other collider or point counts), clearColliders to
    // empty the set. setColliders and clearColliders leave every vertex without collider contacts.
    void setColliders(const std::vector<ColliderInput>& list);
    bool updateColliders(const std::vector<ColliderInput>& list);
    void clearColliders();

    // The per-vertex masses of the last setMaterials, N values.
    const double* getMasses() const;
    // The collision thickness unit: 0.15 x the mean rest edge length after set-up.
    double getThickness() const;
    int getVertexCount() const;

    // One time step: 1 done, 0 interrupted.
    int advance(StepStats& stats);
    // One frame in sub-steps (a count below 1 counts as 1), appending the state at the start and after each
    // sub-step: 1 done, 0 interrupted.
    int advanceFrame(StepStats& stats, int subSteps, StateSequence& states);

    // Keyed inputs, copied by the solver.
    void setInterpolateInputs(bool keyed);
    void setConstraints(const std::vector<ConstraintInput>& records);
    void setSprings(const std::vector<SpringInput>& records);
    void setAttachSprings(const std::vector<AttachSpringInput>& records);
    void setGoals(const std::vector<GoalInput>& records);
    void setRestShapes(const std::vector<RestShapeInput>& records);
    void setVelocityField(const std::vector<double>& field);
    void setExternalForce(const std::vector<double>& forces);
    void setReferenceAcceleration(double x, double y, double z);

    // State: pointers into the solver's own arrays, valid until the next step, setter call or set-up.
    const double* getPositions() const;
    const double* getVelocities() const;
    int saveState(std::vector<double>& state) const;
    int restoreState(const std::vector<double>& state);
    bool setInitialPose(const std::vector<double>& positions);
    void clearDynamics();
    void syncPositionBuffers();
    double* getBendRestAngles(int& count);
    // 2 for a vertex of no element, else 1 when it touches a collider; 0 for an index outside the mesh.
    int getVertexContactState(int vertex) const;
    // True when the last proximity test found the vertex near another part of the cloth; false for an index
    // outside the mesh.
    bool isVertexInProximity(int vertex) const;
    // True when the last intersection analysis gave the vertex a region label: it lies in a region that
    // has passed through another part of the cloth, or on such a path. False outside the mesh.
    bool isVertexIntersecting(int vertex) const;
    // The per-vertex strain of the given 3N positions; false for another length.
    bool calcStrainEnergy(const std::vector<double>& positions);
    // The per-vertex strain of the last step or of calcStrainEnergy, N values.
    const double* getStrainMap() const;

    // Read access for diagnostics and tests; null for an invalid facade.
    const ClothSolver* clothSolver() const { return solver.get(); }

private:
    std::unique_ptr<ClothSolver> solver;
};
