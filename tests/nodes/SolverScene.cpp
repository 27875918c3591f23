// Registers the solver probe and builds the grid-cloth scenes of the solver node tests.
#include "SolverScene.h"

#include "../host/MeshFixtures.h"

#include <maya/MFnPlugin.h>

#include <wfhost/HostControl.h>

namespace {

// Registers a probe version of the solver node with the host and builds scenes of grid cloths
// around it. A mesh shape feeds a converter, the converter feeds a cloth, and the cloth's change
// notice and state go to one index of the solver. Tests hand evaluate or build a stage, which the
// probe's compute runs when the combined mesh is pulled. SetUp has to come first, since the other
// scene methods work on the solverNode it creates.
void* makeProbe() {
    return new SolverProbe;
}

MStatus initializeType(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    return fn.registerNode(kSolverType, 0x7F032, makeProbe, wfSolver::initialize, MPxNode::kLocatorNode);
}

MStatus uninitializeType(MObject plugin) {
    return MFnPlugin(plugin).deregisterNode(0x7F032);
}

} // namespace

// Vertices are numbered row by row, so the one at row r and column c is r * columns + c. A single
// row or column gives points without quads.
MObject gridMesh(int columns, int rows, double spacing) {
    std::vector<MPoint> points;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            points.emplace_back(c * spacing, 0.0, r * spacing);
        }
    }
    MFnMeshData dataFn;
    MObject data = dataFn.create();
    MIntArray counts;
    MIntArray connects;
    for (int r = 0; r + 1 < rows; ++r) {
        for (int c = 0; c + 1 < columns; ++c) {
            const int corner = r * columns + c;
            // Stepping to the next row before the next column turns the normals to +y for a
            // positive spacing. In a 4 x 4 grid the quad at r = 1, c = 2 is 6, 10, 11, 7.
            for (const int vertex : {corner, corner + columns, corner + columns + 1, corner + 1}) {
                connects.append(vertex);
            }
            counts.append(4);
        }
    }
    MFnMesh().create(static_cast<int>(points.size()), static_cast<int>(counts.length()),
                     MPointArray(points.data(), static_cast<unsigned>(points.size())), counts, connects,
                     data);
    return data;
}

MStatus SolverProbe::compute(const MPlug& plug, MDataBlock& block) {
    if (!stage) {
        return wfSolver::compute(plug, block);
    }
    // A stage belongs to the combined mesh alone; a pull of another output meanwhile is declined
    // rather than running it again.
    if (plug != outputMesh) {
        return MS::kUnknownParameter;
    }
    stage(*this, block);
    block.setClean(plug);
    return MS::kSuccess;
}

void loadSolverNodeType() {
    if (wfhost::isPluginLoaded("solverNodeType")) {
        return;
    }
    std::string error;
    ASSERT_TRUE(wfhost::loadLinkedPlugin("solverNodeType", initializeType, uninitializeType, error)) << error;
}

void SolverScene::SetUp() {
    NodeScene::SetUp();
    loadSolverNodeType();
    solverNode = create(kSolverType, "solver");
}

MObject SolverScene::addGridCloth(int columns, int rows, double spacing, unsigned index, const char* name,
                                  const char* clothType) {
    const MObject shape = create("mesh", (std::string(name) + "Source").c_str());
    EXPECT_TRUE(plug(shape, "inMesh").setValue(gridMesh(columns, rows, spacing)));
    const MObject converter = create("wfConverter", (std::string(name) + "Converter").c_str());
    EXPECT_TRUE(
        wfhost::connectPlugs(plug(shape, "worldMesh").elementByLogicalIndex(0), plug(converter, "input")));
    return connectCloth(converter, index, name, clothType);
}

// Both connections must use the same index, so that the notice and the state at one solver element
// come from one cloth.
MObject SolverScene::connectCloth(const MObject& producer, unsigned index, const char* name,
                                  const char* clothType) {
    const MObject cloth = create(clothType, name);
    EXPECT_TRUE(wfhost::connectPlugs(plug(producer, "output"), plug(cloth, "inputGeometry")));
    EXPECT_TRUE(wfhost::connectPlugs(plug(cloth, "inputGeomChangeNotify"),
                                     plug(solverNode, "inputCloth").elementByLogicalIndex(index)));
    EXPECT_TRUE(wfhost::connectPlugs(plug(cloth, "clothState"),
                                     plug(solverNode, "clothState").elementByLogicalIndex(index)));
    return cloth;
}

void SolverScene::evaluate(const std::function<void(SolverProbe&, MDataBlock&)>& stage) {
    solver().stage = stage;
    // Adding one guarantees a value different from the stored one, however often a test evaluates.
    MPlug mode = plug(solverNode, "panelMeshOutputMode");
    // Any input that dirties the combined mesh makes the host evaluate it again.
    EXPECT_TRUE(mode.setValue(mode.asInt() + 1));
    plug(solverNode, "outputMesh").asMObject();
    // Stages may capture locals of the caller by reference, as build's does, so none may outlive
    // this call.
    solver().stage = nullptr;
}

SolverBuild SolverScene::build(const std::function<void(SolverProbe&, MDataBlock&)>& stage) {
    // Stays kFailed if the host never runs the stage.
    SolverBuild result = SolverBuild::kFailed;
    evaluate([&](SolverProbe& probe, MDataBlock& block) {
        result = probe.createSolver(block);
        if (stage) {
            stage(probe, block);
        }
    });
    return result;
}

// The cast holds because SetUp creates solverNode from kSolverType, whose creator is makeProbe.
SolverProbe& SolverScene::solver() const {
    return *static_cast<SolverProbe*>(MFnDependencyNode(solverNode).userNode());
}

const ClothSolver& SolverScene::core() const {
    return *solver().solverApi->clothSolver();
}
