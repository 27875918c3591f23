#pragma once

#include <maya/MObject.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MPxNode.h>

#include <functional>
#include <vector>

// The nodes a cloth is wired to in a scene, as this test program plays them: a source of its garment
// record, and a stand-in for the solver node that plays the solver's side of the cloth's wires.

// Holds a wfMeshData value on its "record" output, saved with the scene.
class RecordSource : public MPxNode {
public:
    static void* creator() { return new RecordSource; }
    static MStatus initialize();
    static MObject record;
};

// What the stand-in delivers for a frame it simulates.
struct ScriptedDelivery {
    int vertexCount = 0;
    int stateCount = 0;
    std::vector<double> values;
};

// One read of a cloth's clothState by the stand-in: the frame asked for and the vertex count offered.
struct OfferRead {
    double frame;
    int vertexCount;
};

// The solver node's side of the wires: at every evaluation of its currentState, for each connected element
// it shows the frame the cloth offers through clothState, or else reads the cloth's offer at the previous
// frame (in a context at that time) and delivers the script's states for the frame.
class StandInSolver : public MPxLocatorNode {
public:
    static void* creator() { return new StandInSolver; }
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject currentTime;
    static MObject inputCloth;
    static MObject currentStateNumVertices;
    static MObject currentStateNumSubframes;
    static MObject currentStateVector;
    static MObject currentState;
    static MObject clothStateNumVertices;
    static MObject clothStateNumSubframes;
    static MObject clothStateVector;
    static MObject clothState;

    // What the stand-in delivers at a frame it simulates; nothing is delivered without a script.
    static std::function<ScriptedDelivery(double frame)> script;
    // Every read of an offer at the previous frame, in order.
    static std::vector<OfferRead> previousFrameReads;
    static int evaluations;
};

inline constexpr const char* kRecordSourceType = "clothRecordSource";
inline constexpr const char* kStandInSolverType = "standInSolver";

// Loads the cloth types of this program (ClothNodeTypes.h) and the rig's once per program.
void loadClothRig();
