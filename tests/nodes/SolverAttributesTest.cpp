// The solver shape's 54 attributes, their defaults and limits, the outputs each input dirties, and the
// refusals its initialize reports.
#include "SolverScene.h"

#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnPlugin.h>

#include <wfhost/AffectsQuery.h>
#include <wfhost/FailureInjection.h>

#include <map>

namespace {

using SolverAttributesTest = SolverScene;

// The order matters beyond this test: the call numbers in ReportsOnlyTheExaminedRefusals are
// positions in this table, so "collider" is 16 and "proximityForce" is 23. Inserting an attribute
// shifts the numbers of those after it.
TEST_F(SolverAttributesTest, TheTableOfAttributesInOrder) {
    expectAttributes(kSolverType, {{"active", "act", "rwsk"},
                                   {"cgAccuracy", "cgacc", "rwsk"},
                                   {"maxCGIteration", "maxcg", "rwsk"},
                                   {"localSimulation", "local", "w"},
                                   {"simpleSubsampling", "sspl", "rws"},
                                   {"partialResimulation", "resim", "rwsk"},
                                   {"timeScale", "ts", "rwsk"},
                                   {"frameSamples", "fs", "rwsk"},
                                   {"lengthScale", "lc", "rws"},
                                   {"showVertexStatus", "vstat", "rwsk"},
                                   {"showInternalMesh", "internal", "rwsh"},
                                   {"gravity", "gv", "rwsk"},
                                   {"solverStatistics", "sst", "rwsk"},
                                   {"currentTime", "ct", "rw"},
                                   {"startTime", "sf", "rws"},
                                   {"collider", "col", "wh"},
                                   {"spring", "spr", "ws"},
                                   {"selfCollision", "self", "rwsk"},
                                   {"solidCollision", "solid", "rwsk"},
                                   {"sharpFeature", "sharp", "rwsk"},
                                   {"selfRecovery", "recover", "rwsk"},
                                   {"selfContinuous", "continuous", "rwsk"},
                                   {"proximityForce", "pf", "rwsk"},
                                   {"sharpFeatureForce", "sff", "rwsk"},
                                   {"overrideContactThreshold", "octd", "rws"},
                                   {"contactThreshold", "ctd", "rws"},
                                   {"overrideProximityCriterion", "opcn", "rws"},
                                   {"proximityCriterion", "pcn", "rws"},
                                   {"selfColorMap", "scmap", "rwsh"},
                                   {"fieldDataMass", "fdmass", "rs"},
                                   {"fieldDataPosition", "fdpos", "rs"},
                                   {"fieldDataVelocity", "fdvel", "rs"},
                                   {"fieldDeltaTime", "fdt", "rs"},
                                   {"fieldData", "fd", "rs"},
                                   {"inputCloth", "icloth", "w"},
                                   {"outputMesh", "out", "rs"},
                                   {"panelMeshOutputMode", "pmom", "rws"},
                                   {"consistentDamping", "cd", "rwsk"},
                                   {"referenceFrameSamples", "rfs", "rwsk"},
                                   {"referenceTransform", "rtf", "rwsh"},
                                   {"referenceTransformAcceleration", "rtacc", "rwsh"},
                                   {"referenceTransformVelocity", "rtvel", "rwsh"},
                                   {"referenceTransformAccelerationScale", "rtaccs", "rws"},
                                   {"referenceTransformVelocityScale", "rtvels", "rws"},
                                   {"currentStateNumVertices", "csnv", "r"},
                                   {"currentStateNumSubframes", "csns", "r"},
                                   {"currentStateVector", "csvec", "r"},
                                   {"currentState", "cstate", "r"},
                                   {"clothStateNumVertices", "clsnv", "w"},
                                   {"clothStateNumSubframes", "clsns", "w"},
                                   {"clothStateVector", "clsvec", "w"},
                                   {"clothState", "clstate", "w"},
                                   {"postSimScript", "pss", "rws"},
                                   {"forceUpdate", "fu", "rwh"}});
}

TEST_F(SolverAttributesTest, CompoundsHoldTheirChildrenInOrder) {
    // The order of children is not the order in which the attributes are added: the table above
    // has fieldDataMass before the position and velocity, while the compound holds it third.
    const std::pair<const MObject*, std::vector<std::string>> compounds[] = {
        {&wfSolver::fieldData, {"fieldDataPosition", "fieldDataVelocity", "fieldDataMass", "fieldDeltaTime"}},
        {&wfSolver::currentState,
         {"currentStateNumVertices", "currentStateNumSubframes", "currentStateVector"}},
        {&wfSolver::clothState, {"clothStateNumVertices", "clothStateNumSubframes", "clothStateVector"}},
    };
    for (const auto& [compound, children] : compounds) {
        const MFnCompoundAttribute fn(*compound);
        std::vector<std::string> names;
        for (unsigned i = 0; i < fn.numChildren(); ++i) {
            names.push_back(MFnAttribute(fn.child(i)).name().asChar());
        }
        EXPECT_EQ(names, children) << fn.name().asChar();
        // These are arrays because each connected cloth uses an element of its own, as when a
        // cloth's clothState goes to clothState[0].
        EXPECT_TRUE(fn.isArray()) << fn.name().asChar();
    }
    // With indices that do not matter, the host may connect to the next free element, so no code
    // may give a meaning to a collider's or spring's index.
    for (const MObject* unordered : {&wfSolver::collider, &wfSolver::spring}) {
        EXPECT_FALSE(MFnAttribute(*unordered).indexMatters());
    }
}

// The values are read by command from the node as created, before anything is set on it.
TEST_F(SolverAttributesTest, DefaultsOfANewSolver) {
    const std::pair<const char*, double> defaults[] = {{"active", 1},
                                                       {"cgAccuracy", 6},
                                                       {"maxCGIteration", 1000},
                                                       {"simpleSubsampling", 1},
                                                       {"timeScale", 1},
                                                       {"frameSamples", 1},
                                                       {"lengthScale", 1},
                                                       {"solverStatistics", 1},
                                                       {"selfCollision", 0},
                                                       {"solidCollision", 1},
                                                       {"selfRecovery", 1},
                                                       {"selfContinuous", 1},
                                                       {"proximityForce", 10},
                                                       {"sharpFeatureForce", 10},
                                                       {"referenceFrameSamples", 1},
                                                       {"referenceTransformAccelerationScale", 1},
                                                       {"referenceTransformVelocityScale", 1},
                                                       {"forceUpdate", 0},
                                                       {"localSimulation", 0},
                                                       {"partialResimulation", 0}};
    for (const auto& [name, value] : defaults) {
        // No default in the table is -99, so a command that leaves the variable alone cannot pass
        // as a match.
        double read = -99;
        ASSERT_TRUE(MGlobal::executeCommand(MString("getAttr solver.") + name, read)) << name;
        EXPECT_EQ(read, value) << name;
    }
    // Gravity is a compound of three numbers; child 1 is the vertical y component, pointing down.
    const MPlug gravity = plug(solverNode, "gravity");
    EXPECT_EQ(gravity.child(1).asDouble(), -980.0);
}

// Users cannot go below the hard minima; the soft maxima only bound sliders.
TEST_F(SolverAttributesTest, HardLimitsHoldWhatUsersSet) {
    // Each row gives the value set and the value that must be read back. The last three lie within
    // the hard limits and stay as they are; the velocity scale even keeps -3, as it has no minimum
    // at 0.
    const struct {
        const char* name;
        double set;
        double kept;
    } cases[] = {{"frameSamples", 0, 1},
                 {"timeScale", -2, 1},
                 {"referenceFrameSamples", 0, 1},
                 {"cgAccuracy", -1, 0},
                 {"maxCGIteration", -5, 0},
                 {"lengthScale", -1, 0},
                 {"proximityForce", -1, 0},
                 {"sharpFeatureForce", -1, 0},
                 {"contactThreshold", -1, 0},
                 {"proximityCriterion", -1, 0},
                 {"frameSamples", 40, 40},
                 {"cgAccuracy", 12, 12},
                 {"referenceTransformVelocityScale", -3, -3}};
    for (const auto& c : cases) {
        // The value is formatted as a double, so an integer attribute such as timeScale is set
        // with "-2.000000" and must still end at 1.
        ASSERT_TRUE(run(std::string("setAttr solver.") + c.name + " " + std::to_string(c.set))) << c.name;
        double read = -99;
        MGlobal::executeCommand(MString("getAttr solver.") + c.name, read);
        EXPECT_EQ(read, c.kept) << c.name << " set to " << c.set;
    }
}

// Nothing but the eight frame inputs, the field inputs and forceUpdate dirties an output.
TEST_F(SolverAttributesTest, TheAffectsTable) {
    using W = wfSolver;
    // The expected lists are compared in order as well as in content, so the order of these two
    // and of the field outputs counts.
    const std::vector<const MObject*> meshAndState{&W::outputMesh, &W::currentState};
    const std::vector<const MObject*> fields{&W::fieldDataMass, &W::fieldDataPosition, &W::fieldDataVelocity,
                                             &W::fieldData};
    auto names = [](const std::vector<const MObject*>& attributes) {
        std::vector<std::string> list;
        for (const MObject* attribute : attributes) {
            list.push_back(MFnAttribute(*attribute).name().asChar());
        }
        return list;
    };
    std::map<std::string, std::vector<std::string>> expected;
    // These six inputs dirty the mesh and the state but leave the field outputs alone.
    for (const MObject* input : {&W::active, &W::clothState, &W::startTimeAttribute, &W::showInternalMesh,
                                 &W::panelMeshOutputMode, &W::localSimulationAttribute}) {
        expected[MFnAttribute(*input).name().asChar()] = names(meshAndState);
    }
    // The two frame outputs followed by the four field outputs make the list of six that
    // inputCloth and currentTime dirty.
    std::vector<const MObject*> meshStateFields = meshAndState;
    meshStateFields.insert(meshStateFields.end(), fields.begin(), fields.end());
    expected["inputCloth"] = names(meshStateFields);
    expected["currentTime"] = names(meshStateFields);
    // The same six outputs, written out because here the state comes before the mesh.
    expected["forceUpdate"] = {"currentState",      "outputMesh",        "fieldDataMass",
                               "fieldDataPosition", "fieldDataVelocity", "fieldData"};
    MFnDependencyNode fn(solverNode);
    std::size_t pairs = 0;
    // The node type's own attributes follow those every locator has.
    unsigned first = 0;
    // "active" is the first attribute the type adds itself, so it marks where the inherited ones
    // end. If it were not found, the loop below would visit nothing and the count of pairs would
    // fail.
    while (first < fn.attributeCount() && MFnAttribute(fn.attribute(first)).name() != "active") {
        ++first;
    }
    for (unsigned i = first; i < fn.attributeCount(); ++i) {
        const MObject attribute = fn.attribute(i);
        const std::string name = MFnAttribute(attribute).name().asChar();
        std::vector<std::string> affected;
        for (const MObject& target : wfhost::affectedAttributes(solverNode, attribute)) {
            affected.push_back(MFnAttribute(target).name().asChar());
        }
        pairs += affected.size();
        const auto found = expected.find(name);
        // An attribute with no entry in the map must dirty nothing, so a new dependency fails here
        // until it is added to the expected table.
        EXPECT_EQ(affected, found == expected.end() ? std::vector<std::string>{} : found->second) << name;
    }
    // Six inputs with 2 outputs and three with 6 make 12 + 18 = 30. The total also catches an
    // expected input that the loop never met, which the comparison by name cannot notice.
    EXPECT_EQ(pairs, 30u);
}

// A refused host call while the type initializes: which ones are reported, with what text.
struct Refusal {
    // The name of the host call to refuse, as failNthCall takes it.
    const char* operation;
    // Counted from 1 within one run of initialize, separately for the named operation.
    unsigned call;
    // Null where initialize goes on without a word.
    const char* text;
};

// The host takes the initializer as a plain function without arguments, so the case in hand
// reaches initializeRefusing through this pointer. It must be set before the plugin is loaded.
const Refusal* refusing = nullptr;
// Kept here because registerRefusing does not pass on the outcome of the registration; the test
// reads it after the load.
MStatus initializeStatus;

// The failure is armed just before the real initialize, so host calls made earlier in the
// registration do not count towards the call number. It is cleared straight afterwards, so a
// failure that was never reached cannot hit a later call.
MStatus initializeRefusing() {
    wfhost::failNthCall(refusing->operation, refusing->call);
    initializeStatus = wfSolver::initialize();
    wfhost::clearInjectedFailures();
    return initializeStatus;
}

// Returns success even when the node type was refused. The load then succeeds in each case, and
// the test can judge the status and the messages of initialize by themselves.
MStatus registerRefusing(MObject plugin) {
    MFnPlugin(plugin, "Tests", "1.0", "Any")
        .registerNode("solverRefused", 0x7F3A6, wfSolver::creator, initializeRefusing, MPxNode::kLocatorNode);
    return MS::kSuccess;
}

// The id must be the one used in registerRefusing.
MStatus deregisterRefusing(MObject plugin) {
    MFnPlugin(plugin).deregisterNode(0x7F3A6);
    return MS::kSuccess;
}

// Uses no fixture, so it resets the scene and the messages itself before each case.
TEST(SolverInitializeTest, ReportsOnlyTheExaminedRefusals) {
    // The rows sit on the borders between examined and unexamined calls: adding the 16th attribute
    // is examined and the 17th is not, the 22nd is not and the 23rd is. For attributeAffects, the
    // first 8 calls end at such a border and the 9th is let through. Calls 54 and 30 are the last
    // of their kind.
    const Refusal cases[] = {{"addAttribute", 1, "active"},
                             {"addAttribute", 16, "collider"},
                             {"addAttribute", 17, nullptr},
                             {"addAttribute", 22, nullptr},
                             {"addAttribute", 23, "proximityForce"},
                             {"addAttribute", 28, nullptr},
                             {"addAttribute", 35, "inputCloth"},
                             {"addAttribute", 54, "forceUpdate"},
                             {"attributeAffects", 1, "attributeAffects"},
                             {"attributeAffects", 8, "attributeAffects"},
                             {"attributeAffects", 9, nullptr},
                             {"attributeAffects", 30, nullptr}};
    for (const Refusal& c : cases) {
        wfhost::resetScene();
        wfhost::clearMessages();
        // Set before the load, since loading runs the registration and with it initialize.
        refusing = &c;
        std::string error;
        ASSERT_TRUE(wfhost::loadLinkedPlugin("solverRefused", registerRefusing, deregisterRefusing, error));
        std::vector<std::string> texts;
        // Only messages of the status kind are collected, so other output of the host does not
        // affect the comparison.
        for (const wfhost::Message& message : wfhost::messages()) {
            if (message.kind == wfhost::Message::Kind::Status) {
                texts.push_back(message.text);
            }
        }
        // An unexamined refusal must leave no trace: initialize succeeds and no status message
        // appears.
        if (c.text == nullptr) {
            EXPECT_TRUE(initializeStatus) << c.operation << " #" << c.call;
            EXPECT_TRUE(texts.empty()) << c.operation << " #" << c.call;
        } else {
            EXPECT_FALSE(initializeStatus) << c.operation << " #" << c.call;
            // Exactly one message is expected, the label and then the text of the returned status.
            // A refused 16th attribute thus reads "collider: " followed by the error, which also
            // shows that initialize stopped there instead of reporting further failures.
            EXPECT_EQ(texts, std::vector<std::string>{std::string(c.text) + ": " +
                                                      initializeStatus.errorString().asChar()});
        }
        // The type must be gone before the next case registers the same name and id again.
        wfhost::unloadPlugin("solverRefused", error);
    }
    // The pointer refers to an element of the local array, which ends with this test.
    refusing = nullptr;
    // The runs above left the class's attribute handles on the refused types: the probe type registers
    // afresh for the tests that follow.
    std::string error;
    wfhost::unloadPlugin("solverNodeType", error);
}

} // namespace
