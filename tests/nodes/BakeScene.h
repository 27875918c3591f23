#pragma once

#include "MovingMesh.h"
#include "NodeScene.h"
#include "TempFolder.h"

#include <maya/MComputation.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

inline std::vector<double> joined(std::initializer_list<std::vector<double>> blocks) {
    std::vector<double> values;
    for (const std::vector<double>& block : blocks) {
        values.insert(values.end(), block.begin(), block.end());
    }
    return values;
}

// A scene with a moving mesh shape "moverShape" under the transform "rig", driven by the scene's time, and a
// fresh folder for the files a bake writes.
class BakeScene : public NodeScene {
protected:
    static void SetUpTestSuite() {
        NodeScene::SetUpTestSuite();
        loadMovingMeshType();
    }
    void SetUp() override {
        NodeScene::SetUp();
        ASSERT_TRUE(run("createNode testMovingMesh -n mover; createNode transform -n rig; "
                        "createNode mesh -n moverShape -p rig; connectAttr time1.outTime mover.time; "
                        "connectAttr mover.outMesh moverShape.inMesh"));
    }
    void TearDown() override {
        // An interrupt the mover asked for after a bake ended would stop the next test's first computation.
        MComputation computation;
        computation.beginComputation();
        computation.endComputation();
    }

    // Runs wfBake with the arguments after "-n moverShape -f <file>".
    MStatus bake(const std::string& file, const std::string& arguments) const {
        return run("wfBake -n moverShape -f \"" + file + "\" " + arguments);
    }

    // The mover's positions at time t, x, y and z per corner, object space.
    static std::vector<double> positionsAt(double t, int corners = MovingMesh::kCorners) {
        std::vector<double> values;
        for (int i = 0; i < corners; ++i) {
            const MPoint p = MovingMesh::corner(i, corners, t);
            values.insert(values.end(), {p.x, p.y, p.z});
        }
        return values;
    }

    static std::vector<double> readDoubles(const std::string& file) {
        const std::string bytes = readBytes(file);
        std::vector<double> values(bytes.size() / sizeof(double));
        std::copy_n(bytes.data(), values.size() * sizeof(double), reinterpret_cast<char*>(values.data()));
        return values;
    }

    static double currentFrame() {
        double frame = 0.0;
        MGlobal::executeCommand("currentTime -q", frame);
        return frame;
    }

    TempFolder folder;
};
