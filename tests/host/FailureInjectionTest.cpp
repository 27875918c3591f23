/*
 * Makes chosen host calls fail on purpose and checks that exactly the planned call fails and that
 * its status reaches the message log. A small plug-in, run by loading and unloading it, makes one
 * call of each kind and records the outcomes in a shared map. A failure is planned before the
 * calls it should hit, and leftover plans are cleared afterwards so that they cannot strike later
 * code. The last two tests count attribute creations directly, without the plug-in.
 */
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>
#include <maya/MPxManipContainer.h>

#include <wfhost/FailureInjection.h>
#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Whether each host call of the plug-in below succeeded; failed calls also report through perror.
std::map<std::string, bool> succeeded;

// The names passed here must equal those given to failNthCall, since the test looks up the outcome
// under the same string. A second note for one operation would overwrite the first.
void note(const char* operation, const MStatus& status) {
    succeeded[operation] = status == MS::kSuccess;
    if (!status) {
        status.perror(operation);
    }
}

// Adds nothing to the base class, because the node is registered but never computed.
class PlainNode : public MPxNode {};

void* makePlainNode() {
    return new PlainNode();
}

MStatus initializePlainNode() {
    MFnNumericAttribute numeric;
    MStatus status;
    // The plan hits the first call of its kind, so only the first create and the first
    // addAttribute are noted; the ones for the output just complete the node.
    const MObject input = numeric.create("input", "in", MFnNumericData::kDouble, 0.0, &status);
    note("attributeCreate", status);
    const MObject output = numeric.create("output", "out", MFnNumericData::kDouble, 0.0);
    note("addAttribute", MPxNode::addAttribute(input));
    MPxNode::addAttribute(output);
    note("attributeAffects", MPxNode::attributeAffects(input, output));
    MTypeId id(0x7F300);
    note("addToManipConnectTable", MPxManipContainer::addToManipConnectTable(id));
    // Success is returned whatever the notes say. An early return would skip later calls, which
    // would then have no entry in the map.
    return MS::kSuccess;
}

MStatus initializeFailing(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    // The host runs initializePlainNode inside registerNode, so the notes on attributes are
    // written before the one for registerNode.
    note("registerNode", fn.registerNode("plainNode", 0x7F300, makePlainNode, initializePlainNode));
    // The creator may return null because the command is registered and never run.
    note("registerCommand", fn.registerCommand("plainCommand", [] { return static_cast<void*>(nullptr); }));
    note("registerUI", fn.registerUI("", "", "", ""));
    return MS::kSuccess;
}

MStatus uninitializeFailing(MObject plugin) {
    MFnPlugin fn(plugin);
    note("deregisterCommand", fn.deregisterCommand("plainCommand"));
    note("deregisterNode", fn.deregisterNode(0x7F300));
    return MS::kSuccess;
}

TEST(FailureInjectionTest, ThePlannedCallFailsAndPerrorWritesIntoTheLog) {
    const char* operations[] = {
        "attributeCreate", "addAttribute", "attributeAffects",  "addToManipConnectTable", "registerNode",
        "registerCommand", "registerUI",   "deregisterCommand", "deregisterNode"};
    for (const char* operation : operations) {
        // The map and the log are shared between rounds. Clearing them makes front() below the
        // first message of this round, which must belong to the planned call.
        wfhost::resetScene();
        wfhost::clearMessages();
        succeeded.clear();
        wfhost::failNthCall(operation, 1);
        std::string error;
        wfhost::loadLinkedPlugin("failing", initializeFailing, uninitializeFailing, error);
        // Unloading is what reaches the two deregister operations, and it frees the name "failing"
        // for the next round.
        wfhost::unloadPlugin("failing", error);
        wfhost::clearInjectedFailures();
        // Later calls may fail in turn (nothing to deregister after a failed registration).
        EXPECT_FALSE(succeeded.at(operation)) << operation;
        // The planned failure must come first in the log, as those it causes can only follow it.
        ASSERT_FALSE(wfhost::messages().empty()) << operation;
        EXPECT_EQ(wfhost::messages().front().kind, wfhost::Message::Kind::Status);
        // rfind with position 0 matches only at the start of the text, so this checks the prefix
        // and leaves the host's wording open.
        EXPECT_EQ(wfhost::messages().front().text.rfind(std::string(operation) + ": ", 0), 0u)
            << wfhost::messages().front().text;
    }
}

TEST(FailureInjectionTest, TheCountStartsWhenTheFailureIsPlanned) {
    MFnNumericAttribute numeric;
    // With 3 planned, calls 1 and 2 succeed, call 3 fails and call 4 succeeds again. Creations
    // made by earlier tests must not count.
    wfhost::failNthCall("attributeCreate", 3);
    MStatus statuses[4];
    for (MStatus& status : statuses) {
        numeric.create("value", "v", MFnNumericData::kDouble, 0.0, &status);
    }
    EXPECT_TRUE(statuses[0]);
    EXPECT_TRUE(statuses[1]);
    EXPECT_FALSE(statuses[2]);
    EXPECT_TRUE(statuses[3]) << "one failure per plan";
}

// A two- or three-number attribute is made of the compound and a child per component; whichever of them
// the host refuses, the create returns the failure and a null object, and the function set no longer holds
// the attribute it made before, so that the setters after a refused create cannot change that one.
TEST(FailureInjectionTest, ARefusedComponentFailsTheWholeNumericCompound) {
    // attributesMade is the number of attributeCreate calls one create costs: the compound plus
    // its components, so 1 + 3 = 4 for k3Double and 1 + 2 = 3 for k2Float. The lambdas capture
    // nothing, which lets them convert to the plain function pointer.
    struct Form {
        const char* name;
        unsigned attributesMade;
        MObject (*create)(MFnNumericAttribute&, MStatus*);
    };
    const Form forms[] = {
        {"k3Double", 4,
         [](MFnNumericAttribute& fn, MStatus* status) {
             return fn.create("offset", "ofs", MFnNumericData::k3Double, 0.5, status);
         }},
        {"k2Float", 3,
         [](MFnNumericAttribute& fn, MStatus* status) {
             return fn.create("size", "sz", MFnNumericData::k2Float, 0.5, status);
         }},
        {"point", 4,
         [](MFnNumericAttribute& fn, MStatus* status) { return fn.createPoint("at", "at", status); }},
    };
    for (const Form& form : forms) {
        // Each of the calls is refused in turn, the compound as well as every component, which
        // makes 4 + 3 + 4 = 11 rounds.
        for (unsigned refused = 1; refused <= form.attributesMade; ++refused) {
            MFnNumericAttribute numeric;
            // Made before the failure is planned, so its own four creations are not counted. The
            // function set holds it when the refused create begins.
            const MObject earlier = numeric.create("earlier", "ea", MFnNumericData::k3Double, 1.0);
            wfhost::failNthCall("attributeCreate", refused);
            MStatus status;
            const MObject created = form.create(numeric, &status);
            wfhost::clearInjectedFailures();
            EXPECT_EQ(status, MS::kInvalidParameter) << form.name << " refused call " << refused;
            EXPECT_TRUE(created.isNull()) << form.name << " refused call " << refused;
            // If the function set still held the earlier attribute, these setters would succeed
            // and change it.
            EXPECT_FALSE(numeric.setDefault(7.0, 8.0, 9.0)) << form.name << " refused call " << refused;
            EXPECT_FALSE(numeric.setKeyable(true));
            // A second function set reads the earlier attribute back. Its defaults still add up to
            // 1 + 1 + 1 = 3; had setDefault got through, the sum would be 7 + 8 + 9 = 24.
            MFnNumericAttribute check(earlier);
            double x = 0.0, y = 0.0, z = 0.0;
            ASSERT_TRUE(check.getDefault(x, y, z));
            EXPECT_EQ(x + y + z, 3.0) << form.name << " refused call " << refused;
            EXPECT_FALSE(check.isKeyable());
        }
    }
}

} // namespace
