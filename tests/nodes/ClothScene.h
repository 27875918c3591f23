#pragma once

#include "ClothNodeTypes.h"
#include "ClothRig.h"
#include "NodeScene.h"
#include "TempFolder.h"

#include "../geometry/MeshRecordFixtures.h"

#include "geometry/wfMeshData.h"
#include "nodes/cloth/FrameFileNames.h"

#include <maya/MAnimControl.h>
#include <maya/MFnMesh.h>
#include <maya/MFnPluginData.h>
#include <maya/MPointArray.h>

#include <filesystem>
#include <sys/stat.h>

namespace cloth_fixtures {

// Two triangles of a unit square, each its own panel, sewn along the diagonal 0-2: vertices 3 and 4 are
// welded away onto 0 and 2 and lie on no edge.
inline MeshGeometry sewnPanels() {
    MeshGeometry mesh;
    mesh.patternCount = 2;
    mesh.triangleModes = {0, 0};
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.triangles = {0, 1, 2, 0, 2, 5};
    mesh.edges = {0, 1, 1, 2, 2, 0, 2, 5, 5, 0};
    mesh.facePairs = {0, 1};
    mesh.triangleEdges = {0, 1, 2, 2, 3, 4};
    mesh.uCoords = {0, 1, 1, 0, 1, 0};
    mesh.vCoords = {0, 0, 1, 0, 1, 1};
    mesh.triangleUVs = {0, 1, 2, 3, 4, 5};
    mesh.facePairRestAngles = {0.0};
    mesh.weldPairs = {3, 0, 4, 2};
    mesh.trianglePatterns = {0, 1};
    mesh.polygonVertices = {0, 1, 2, 3, 4, 5};
    mesh.polygonCounts = {3, 3};
    return mesh;
}

// A mapped unit square from a host mesh: one quad, triangulated along 0-2.
inline MeshGeometry hostSquare() {
    MeshGeometry mesh = fixtures::twoTriangleSquare();
    mesh.uCoords = {0, 1, 1, 0};
    mesh.vCoords = {0, 0, 1, 1};
    mesh.triangleUVs = {0, 1, 2, 0, 2, 3};
    mesh.uvIds = {0, 1, 2, 3};
    mesh.uvCounts = {4};
    return mesh;
}

// A state of n vertices whose values are base + their index.
inline std::vector<double> stateOf(int vertexCount, double base) {
    std::vector<double> state(12 * static_cast<std::size_t>(vertexCount));
    for (std::size_t i = 0; i < state.size(); ++i) {
        state[i] = base + static_cast<double>(i);
    }
    return state;
}

inline ino_t inodeOf(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

} // namespace cloth_fixtures

// A cloth of this program's type fed by a record source, its output feeding a mesh shape, its cache in a
// folder of the test's own; with `wireSolver` also wired to a stand-in solver node as the host-side scripts
// wire a cloth to its solver.
class ClothScene : public NodeScene {
protected:
    static void SetUpTestSuite() {
        NodeScene::SetUpTestSuite();
        loadClothRig();
    }
    void SetUp() override {
        NodeScene::SetUp();
        StandInSolver::script = nullptr;
        StandInSolver::previousFrameReads.clear();
        StandInSolver::evaluations = 0;
        wfhost::setClothShapeType(kClothType);
    }
    void TearDown() override { wfhost::setClothShapeType("wfClothShape"); }

    void makeCloth(const MeshGeometry& record, bool wireSolver = false) {
        source = create(kRecordSourceType, "source");
        setRecord(record);
        clothNode = create(kClothType, "clothShape");
        outputShape = create("mesh", "outputShape");
        ASSERT_TRUE(run("connectAttr source.record clothShape.inputGeometry"));
        ASSERT_TRUE(run("connectAttr time1.outTime clothShape.currentTime"));
        ASSERT_TRUE(run("connectAttr clothShape.outputMesh outputShape.inMesh"));
        ASSERT_TRUE(plug(clothNode, "cacheFolder").setValue(MString(folder.path().c_str())));
        ASSERT_TRUE(plug(clothNode, "cacheName").setValue(MString("shirt")));
        if (wireSolver) {
            solverNode = create(kStandInSolverType, "solverShape");
            ASSERT_TRUE(run("connectAttr time1.outTime solverShape.currentTime"));
            ASSERT_TRUE(run("connectAttr clothShape.inputGeomChangeNotify solverShape.inputCloth[0]"));
            ASSERT_TRUE(run("connectAttr solverShape.currentState[0] clothShape.currentState"));
            ASSERT_TRUE(run("connectAttr clothShape.clothState solverShape.clothState[0]"));
        }
    }
    void setRecord(const MeshGeometry& record) {
        MFnPluginData fn;
        const MObject data = fn.create(wfMeshData::id);
        *static_cast<wfMeshData*>(fn.data())->geometry = record;
        ASSERT_TRUE(plug(source, "record").setValue(data));
    }
    wfCloth& cloth() const { return *static_cast<wfCloth*>(MFnDependencyNode(clothNode).userNode()); }

    static void setTime(double frame) { MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit())); }
    // Evaluates the output mesh; false when the evaluation failed.
    bool evaluate() const {
        MStatus status;
        plug(clothNode, "outputMesh").asMObject(MDGContext::fsNormal, &status);
        return static_cast<bool>(status);
    }
    MPointArray outputPoints() const {
        MPointArray points;
        MFnMesh(plug(clothNode, "outputMesh").asMObject()).getPoints(points);
        return points;
    }
    std::string frameFile(int frame) const { return frameFileName(folder / "shirt", frame); }
    // The delivery of one state of every vertex, whose values start at `base`.
    static ScriptedDelivery oneState(int vertexCount, double base) {
        return {vertexCount, 1, cloth_fixtures::stateOf(vertexCount, base)};
    }
    static std::string warnings() {
        std::string text;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Warning) {
                text += message.text + "\n";
            }
        }
        return text;
    }

    TempFolder folder;
    MObject source;
    MObject clothNode;
    MObject outputShape;
    MObject solverNode;
};
