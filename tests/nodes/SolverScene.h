#pragma once

#include "NodeScene.h"

#include "nodes/solver/wfSolver.h"

#include <maya/MDataBlock.h>

#include <functional>
#include <string>

// The solver node type as this test program compiled it, registered under a name of its own: while a test
// hands it a stage, its evaluation of the combined mesh runs just that stage, so that each stage is driven
// through a real data block at the host's own evaluation; without one it evaluates as the node does.
class SolverProbe : public wfSolver {
public:
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    std::function<void(SolverProbe&, MDataBlock&)> stage;
};

inline constexpr const char* kSolverType = "solverUnderTest";

// Mesh data of a grid of columns x rows vertices spaced `spacing` apart in the x-z plane, in quads.
MObject gridMesh(int columns, int rows, double spacing);

// Loads the probe type once per program.
void loadSolverNodeType();

// A scene of cloths made from grid meshes, wired to a probe solver as the host-side scripts wire them.
class SolverScene : public NodeScene {
protected:
    void SetUp() override;

    // A cloth made by converting a grid of columns x rows vertices spaced `spacing` apart in the x-z plane;
    // its geometry change notice and stored state feed the solver's elements at `index`. A stand-in type
    // may take the cloth's place.
    MObject addGridCloth(int columns, int rows, double spacing, unsigned index, const char* name,
                         const char* clothType = "wfClothShape");
    // A cloth named `name` whose geometry comes from the producer's output, wired to the solver's elements
    // at `index`.
    MObject connectCloth(const MObject& producer, unsigned index, const char* name,
                         const char* clothType = "wfClothShape");
    // Runs `stage` inside one evaluation of the solver.
    void evaluate(const std::function<void(SolverProbe&, MDataBlock&)>& stage);
    // Builds when a build is due, then runs `stage`; the build's outcome.
    SolverBuild build(const std::function<void(SolverProbe&, MDataBlock&)>& stage = {});

    SolverProbe& solver() const;
    const ClothSolver& core() const;

    MObject solverNode;
};
