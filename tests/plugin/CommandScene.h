#pragma once

#include "tests/host/MeshFixtures.h"
#include "tests/nodes/PluginScene.h"

#include <maya/MStringArray.h>

#include <string>
#include <vector>

// A scene with the plug-in loaded, shapes under named transforms, and commands run as a script runs them.
class CommandScene : public PluginScene {
protected:
    // A shape "<name>Shape" of the type under a transform "<name>" moved by `offset`, its geometry from data.
    static MObject shapeUnder(const char* type, const std::string& name, const char* geometryAttribute,
                              const MObject& data, const MVector& offset = MVector()) {
        const std::string script = "createNode transform -n " + name + "; createNode " + type + " -n " +
                                   name + "Shape -p " + name + ";";
        EXPECT_TRUE(MGlobal::executeCommand(script.c_str()));
        const MObject transform = wfhost::findNode(name);
        const MObject shape = wfhost::findNode(name + "Shape");
        EXPECT_TRUE(plug(shape, geometryAttribute).setValue(data));
        plug(transform, "translateX").setValue(offset.x);
        plug(transform, "translateY").setValue(offset.y);
        plug(transform, "translateZ").setValue(offset.z);
        return shape;
    }
    static MObject meshUnder(const std::string& name, const MObject& data,
                             const MVector& offset = MVector()) {
        return shapeUnder("mesh", name, "inMesh", data, offset);
    }

    // What a command gave back: its status, its result as texts (one for a single value) and the errors it
    // showed itself (the script runner's own line on a failed command left out).
    struct Outcome {
        bool succeeded;
        std::vector<std::string> texts;
        std::string errors;

        std::string text() const { return texts.size() == 1 ? texts.front() : ""; }
    };
    static Outcome run(const std::string& command) {
        wfhost::clearMessages();
        MStringArray texts;
        const MStatus status = MGlobal::executeCommand(command.c_str(), texts);
        Outcome outcome{static_cast<bool>(status), {}, ""};
        for (const MString& text : texts) {
            outcome.texts.push_back(text.str());
        }
        for (const wfhost::Message& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Error && !message.text.starts_with("line ")) {
                outcome.errors += message.text;
            }
        }
        return outcome;
    }
};
