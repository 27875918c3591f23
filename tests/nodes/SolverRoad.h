#pragma once

#include "SolverScene.h"
#include "TempFolder.h"

#include <maya/MAnimControl.h>
#include <maya/MFnDoubleArrayData.h>

#include <wfhost/MessageLog.h>

#include <string>
#include <vector>

// Grid cloths wired to the solver node the whole way, as the host-side scripts wire a scene: the time
// drives both, the solver's states go back to the cloths and the cloths store their frames in a folder of
// the test's own. Each frame is evaluated as the viewport would: by pulling every cloth's output mesh.
class SolverRoad : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        EXPECT_TRUE(wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"),
                                         plug(solverNode, "currentTime")));
    }

    // A falling sheet of columns x rows vertices 10 apart, at `index`.
    MObject addSheet(unsigned index, const char* name, int columns = 4, int rows = 4) {
        const MObject cloth = addGridCloth(columns, rows, 10.0, index, name);
        EXPECT_TRUE(wfhost::connectPlugs(plug(solverNode, "currentState").elementByLogicalIndex(index),
                                         plug(cloth, "currentState")));
        EXPECT_TRUE(
            wfhost::connectPlugs(plug(wfhost::findNode("time1"), "outTime"), plug(cloth, "currentTime")));
        EXPECT_TRUE(plug(cloth, "cacheFolder").setValue(MString(cache.path().string().c_str())));
        EXPECT_TRUE(plug(cloth, "cacheName").setValue(MString(name)));
        cloths.push_back(cloth);
        return cloth;
    }

    void goTo(double frame) {
        MAnimControl::setCurrentTime(MTime(frame, MTime::uiUnit()));
        for (const MObject& cloth : cloths) {
            plug(cloth, "outputMesh").asMObject();
        }
    }

    // The solver's `currentState` element at `index`: its vertex count, state count and values.
    struct Delivery {
        int vertexCount;
        int stateCount;
        std::vector<double> values;
    };
    Delivery delivered(unsigned index) const {
        const MPlug element = plug(solverNode, "currentState").elementByLogicalIndex(index);
        const MDoubleArray values =
            MFnDoubleArrayData(element.child(wfSolver::currentStateVector).asMObject()).array();
        return {element.child(wfSolver::currentStateNumVertices).asInt(),
                element.child(wfSolver::currentStateNumSubframes).asInt(),
                std::vector<double>(values.begin(), values.end())};
    }

    // The messages of the kind since the test began.
    static std::vector<std::string> messagesOf(wfhost::Message::Kind kind) {
        std::vector<std::string> texts;
        for (const auto& message : wfhost::messages()) {
            if (message.kind == kind) {
                texts.push_back(message.text);
            }
        }
        return texts;
    }

    TempFolder cache;
    std::vector<MObject> cloths;
};
