// Each force and collision node type's initialize under a refused host call: its status and perror text.
#include "nodes/constraints/wfAttachSpring.h"
#include "nodes/constraints/wfButtonConstraint.h"
#include "nodes/constraints/wfCollider.h"
#include "nodes/constraints/wfCollisionRelation.h"
#include "nodes/constraints/wfFieldFilter.h"
#include "nodes/constraints/wfGoalConstraint.h"
#include "nodes/constraints/wfLineConstraint.h"
#include "nodes/constraints/wfPinConstraint.h"
#include "nodes/constraints/wfPlaneConstraint.h"
#include "nodes/constraints/wfPointConstraint.h"
#include "nodes/constraints/wfSpring.h"
#include "nodes/constraints/wfTransformKinematics.h"

#include <maya/MFnPlugin.h>

#include <wfhost/FailureInjection.h>
#include <wfhost/HostControl.h>
#include <wfhost/MessageLog.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// What registration needs to know of a node class, as plain pointers to its static functions, so
// one test body can run them all.
struct NodeType {
    const char* name;
    void* (*creator)();
    MStatus (*initialize)();
    // Has to fit the base class of what the creator returns, since it is handed on to
    // registerNode.
    MPxNode::Type kind;
};

// These descriptions live as long as the program, which the table relies on: its rows refer to
// them and don't copy them.
const NodeType fieldFilter{"wfFieldFilter", wfFieldFilter::creator, wfFieldFilter::initialize,
                           MPxNode::kLocatorNode};
// Registered as a plain dependency node, as the collision relation is; the other ten types are
// locators.
const NodeType kinematics{"wfTransformKinematics", wfTransformKinematics::creator,
                          wfTransformKinematics::initialize, MPxNode::kDependNode};
// Differs from most types here in that refused attributeAffects calls are reported, while its
// fifth addAttribute call goes unexamined.
const NodeType collider{"wfCollider", wfCollider::creator, wfCollider::initialize, MPxNode::kLocatorNode};
const NodeType relation{"wfCollisionRelation", wfCollisionRelation::creator, wfCollisionRelation::initialize,
                        MPxNode::kDependNode};
const NodeType spring{"wfSpring", wfSpring::creator, wfSpring::initialize, MPxNode::kLocatorNode};
const NodeType attachSpring{"wfAttachSpring", wfAttachSpring::creator, wfAttachSpring::initialize,
                            MPxNode::kLocatorNode};
const NodeType point{"wfPointConstraint", wfPointConstraint::creator, wfPointConstraint::initialize,
                     MPxNode::kLocatorNode};
// The line and plane types also have rows for addToManipConnectTable, whose refusal is reported
// under the operation's own name.
const NodeType line{"wfLineConstraint", wfLineConstraint::creator, wfLineConstraint::initialize,
                    MPxNode::kLocatorNode};
const NodeType plane{"wfPlaneConstraint", wfPlaneConstraint::creator, wfPlaneConstraint::initialize,
                     MPxNode::kLocatorNode};
// Failing rows print the type's name, so this one shows up as wfPinConstraint, not under the name
// of the variable.
const NodeType attach{"wfPinConstraint", wfPinConstraint::creator, wfPinConstraint::initialize,
                      MPxNode::kLocatorNode};
const NodeType button{"wfButtonConstraint", wfButtonConstraint::creator, wfButtonConstraint::initialize,
                      MPxNode::kLocatorNode};
// Examined and unexamined addAttribute calls alternate in this type: the 6th is reported, the 7th
// is not, the 10th is again.
const NodeType goal{"wfGoalConstraint", wfGoalConstraint::creator, wfGoalConstraint::initialize,
                    MPxNode::kLocatorNode};

// The call-th call of the host operation fails while the type initializes; `text` is what perror must say,
// or null when initialize does not examine that call and succeeds without a word.
struct FailureCase {
    // A reference, so the description must outlive the row; a temporary NodeType here would dangle
    // by the time the test runs.
    const NodeType& type;
    const char* operation;
    // Counts from 1 and only calls of the same operation: call 2 of attributeCreate is the second
    // creation, however many addAttribute calls come before it.
    unsigned call;
    // Without the colon and the error string, which the test appends itself.
    const char* text;
};

// Lets GoogleTest name a failing row readably, as in "wfSpring addAttribute #5". It stays in the
// namespace of FailureCase because it is found there by argument-dependent lookup.
std::ostream& operator<<(std::ostream& out, const FailureCase& row) {
    return out << row.type.name << " " << row.operation << " #" << row.call;
}

// The registration callbacks are bare function pointers without room for an argument, so the
// current row reaches them through this variable. It must be set before the plug-in is loaded.
const FailureCase* running = nullptr;
// Carries the status of initialize out of the host's callback to the test body, because
// registerType doesn't pass it on.
MStatus returned;

// Stands in for the type's own initialize at registration. The failure is armed directly before
// the call and cleared directly after it, so registration and unloading aren't hit, even when the
// type makes fewer calls than the row names.
MStatus initializeRecording() {
    wfhost::failNthCall(running->operation, running->call);
    returned = running->type.initialize();
    wfhost::clearInjectedFailures();
    return returned;
}

MStatus registerType(MObject plugin) {
    MFnPlugin fn(plugin, "Tests", "1.0", "Any");
    // One name and one id do for all types, because only one of them is registered at a time and
    // TearDown unloads it before the next row.
    fn.registerNode("initializeUnderTest", 0x7F3A0, running->type.creator, initializeRecording,
                    running->type.kind);
    // Success whatever registerNode returned: a refused initialize is the expected case in most
    // rows, and passing the refusal on would fail the load and end the test before its checks.
    return MS::kSuccess;
}

MStatus deregisterType(MObject plugin) {
    MFnPlugin fn(plugin);
    // After a refused initialize the type may not be registered at all, so this status is left out
    // of the result and unloading can still go through.
    fn.deregisterNode(0x7F3A0);
    return MS::kSuccess;
}

// Picks the Status messages, the kind under which perror texts are logged, and keeps their order.
// Other kinds don't disturb the comparison.
std::vector<std::string> statusTexts() {
    std::vector<std::string> texts;
    for (const wfhost::Message& message : wfhost::messages()) {
        if (message.kind == wfhost::Message::Kind::Status) {
            texts.push_back(message.text);
        }
    }
    return texts;
}

class InitializeFailureTextsTest : public ::testing::TestWithParam<FailureCase> {
protected:
    // Runs after failed rows too. The injected failures go first so that unloading isn't refused,
    // and the row pointer goes last, once the plug-in is gone.
    void TearDown() override {
        wfhost::clearInjectedFailures();
        std::string error;
        // Frees the shared plug-in name and node id; without it the next row couldn't load under
        // the same name. The error text is not examined.
        wfhost::unloadPlugin("initializeUnderTest", error);
        running = nullptr;
    }
};

TEST_P(InitializeFailureTextsTest, ReturnsTheRefusalAndPrintsItsText) {
    const FailureCase& row = GetParam();
    // The log is cleared after the scene reset, so messages caused by the reset don't count as
    // output of initialize.
    wfhost::resetScene();
    wfhost::clearMessages();
    // Both variables are set before the load, since initialize runs inside it. Resetting the
    // status keeps the result of an earlier row from being mistaken for this one's.
    running = &row;
    returned = MS::kSuccess;
    std::string error;
    // Fatal, because without a loaded plug-in initialize may not have run and the checks below
    // would judge the preset status.
    ASSERT_TRUE(wfhost::loadLinkedPlugin("initializeUnderTest", registerType, deregisterType, error))
        << error;
    // For a call that initialize doesn't examine, both halves matter: the status stays good and
    // nothing is printed, although the host did refuse the call.
    if (row.text == nullptr) {
        EXPECT_TRUE(returned);
        EXPECT_EQ(statusTexts(), std::vector<std::string>{});
        return;
    }
    EXPECT_FALSE(returned);
    // Exactly one message is accepted, so initialize may not report a second error after the
    // first. The ending is built from the returned status, which ties the printed reason to the
    // returned one: "addAttribute1: " followed by its error string.
    EXPECT_EQ(statusTexts(),
              std::vector<std::string>{std::string(row.text) + ": " + returned.errorString().asChar()});
}

// The numbers follow the order of host calls inside each initialize, so adding or moving an
// attribute there shifts the later rows. With one more addAttribute call in front of the field
// filter's 9th, "addAttribute3" would belong to call 10. The texts are no guide to the position:
// the kinematics type reports its 6th call as "addAttribute4", and several calls may share a text.
// A refused creation is often reported under an addAttribute text, as in the field filter's first
// attributeCreate row, while its 9th and 10th creations have texts of their own.
INSTANTIATE_TEST_SUITE_P(
    NodeTypes, InitializeFailureTextsTest,
    ::testing::Values(FailureCase{fieldFilter, "addAttribute", 1, "addAttribute1"},
                      FailureCase{fieldFilter, "addAttribute", 5, "addAttribute1"},
                      FailureCase{fieldFilter, "addAttribute", 6, "addAttribute2"},
                      FailureCase{fieldFilter, "addAttribute", 8, "addAttribute2"},
                      FailureCase{fieldFilter, "addAttribute", 9, "addAttribute3"},
                      FailureCase{fieldFilter, "addAttribute", 10, "addAttribute4"},
                      FailureCase{fieldFilter, "attributeCreate", 1, "addAttribute1"},
                      FailureCase{fieldFilter, "attributeCreate", 9, "ERROR creating inputField attribute"},
                      FailureCase{fieldFilter, "attributeCreate", 10, "ERROR creating outputField attribute"},
                      FailureCase{fieldFilter, "attributeAffects", 1, nullptr},
                      FailureCase{kinematics, "addAttribute", 1, "addAttribute1"},
                      FailureCase{kinematics, "addAttribute", 2, "addAttribute2"},
                      FailureCase{kinematics, "addAttribute", 3, "addAttribute3"},
                      FailureCase{kinematics, "addAttribute", 4, "addAttribute4"},
                      FailureCase{kinematics, "addAttribute", 5, "addAttribute5"},
                      FailureCase{kinematics, "addAttribute", 6, "addAttribute4"},
                      FailureCase{kinematics, "attributeAffects", 4, nullptr},
                      FailureCase{kinematics, "attributeCreate", 1, "addAttribute1"},
                      FailureCase{kinematics, "attributeCreate", 2, "addAttribute2"},
                      FailureCase{kinematics, "attributeCreate", 8, "addAttribute3"},
                      FailureCase{kinematics, "attributeCreate", 12, "addAttribute4"},
                      FailureCase{kinematics, "attributeCreate", 17, "addAttribute5"},
                      FailureCase{kinematics, "attributeCreate", 18, "addAttribute4"},
                      FailureCase{collider, "attributeAffects", 1, "attributeAffects"},
                      FailureCase{collider, "attributeAffects", 3, "attributeAffects"},
                      FailureCase{collider, "addAttribute", 5, nullptr},
                      FailureCase{relation, "addAttribute", 1, "addAttribute object1"},
                      FailureCase{relation, "addAttribute", 2, "addAttribute object2"},
                      FailureCase{relation, "addAttribute", 3, "addAttribute collision"},
                      FailureCase{spring, "addAttribute", 1, "addAttribute1"},
                      FailureCase{spring, "addAttribute", 2, "addAttribute2"},
                      FailureCase{spring, "addAttribute", 5, "addAttribute"},
                      FailureCase{spring, "addAttribute", 6, "addAttribute"},
                      FailureCase{spring, "addAttribute", 14, "addAttribute2"},
                      FailureCase{spring, "addAttribute", 15, "addAttribute88"},
                      FailureCase{spring, "attributeCreate", 2, "addAttribute2"},
                      FailureCase{spring, "attributeCreate", 4, "addAttribute2"},
                      FailureCase{spring, "attributeCreate", 8, "ERROR creating inMesh1 attribute"},
                      FailureCase{spring, "attributeCreate", 9, "ERROR creating inMesh2 attribute"},
                      FailureCase{spring, "attributeAffects", 1, nullptr},
                      FailureCase{attachSpring, "attributeCreate", 1, "ERROR creating sourceMesh attribute"},
                      FailureCase{attachSpring, "attributeCreate", 2, "ERROR creating targetMesh attribute"},
                      FailureCase{attachSpring, "addAttribute", 1, "addAttribute"},
                      FailureCase{attachSpring, "addAttribute", 2, "addAttribute"},
                      FailureCase{attachSpring, "addAttribute", 3, "addAttribute2"},
                      FailureCase{attachSpring, "addAttribute", 9, "addAttribute88"},
                      FailureCase{attachSpring, "addAttribute", 10, "addAttribute2"},
                      FailureCase{attachSpring, "addAttribute", 11, "addAttribute2"},
                      FailureCase{attachSpring, "addAttribute", 12, "addAttribute3"},
                      FailureCase{attachSpring, "addAttribute", 14, "addAttribute3"},
                      FailureCase{attachSpring, "attributeAffects", 1, nullptr},
                      FailureCase{point, "addAttribute", 1, "addAttribute8"},
                      FailureCase{point, "addAttribute", 4, "addAttribute2"},
                      FailureCase{point, "addAttribute", 5, "addAttribute3"},
                      FailureCase{point, "addAttribute", 6, "addAttribute4"},
                      FailureCase{point, "addAttribute", 7, "addAttribute1"},
                      FailureCase{point, "addAttribute", 8, "addAttribute5"},
                      FailureCase{point, "addAttribute", 9, "addAttribute88"},
                      FailureCase{point, "addAttribute", 10, "addAttribute99"},
                      FailureCase{point, "addAttribute", 11, "addAttribute91"},
                      FailureCase{point, "attributeAffects", 1, nullptr},
                      FailureCase{line, "addAttribute", 1, "addAttribute1"},
                      FailureCase{line, "addAttribute", 2, "addAttribute8"},
                      FailureCase{line, "addAttribute", 8, "addAttribute1"},
                      FailureCase{line, "addAttribute", 10, "addAttribute8"},
                      FailureCase{line, "addAttribute", 12, "addAttribute8"},
                      FailureCase{line, "addToManipConnectTable", 1, "addToManipConnectTable"},
                      FailureCase{plane, "addAttribute", 9, "addAttribute5"},
                      FailureCase{plane, "addAttribute", 11, "addAttribute8"},
                      FailureCase{plane, "addToManipConnectTable", 1, "addToManipConnectTable"},
                      FailureCase{plane, "attributeAffects", 5, nullptr},
                      FailureCase{attach, "addAttribute", 1, "addAttribute3"},
                      FailureCase{attach, "addAttribute", 2, "addAttribute2"},
                      FailureCase{attach, "addAttribute", 4, "addAttribute1"},
                      FailureCase{attach, "addAttribute", 5, "addAttribute2"},
                      FailureCase{attach, "addAttribute", 6, "addAttribute8"},
                      FailureCase{attach, "addAttribute", 10, "addAttribute3"},
                      FailureCase{attach, "addAttribute", 12, "addAttribute5"},
                      FailureCase{attach, "addAttribute", 15, "addAttribute8"},
                      FailureCase{attach, "attributeCreate", 4, "ERROR creating cSimulator curve attribute"},
                      FailureCase{button, "attributeCreate", 1, "ERROR creating cSimulator curve attribute"},
                      FailureCase{button, "addAttribute", 1, "addAttribute1"},
                      FailureCase{button, "addAttribute", 6, "addAttribute1"},
                      FailureCase{button, "addAttribute", 8, "addAttribute1"},
                      FailureCase{button, "attributeAffects", 3, nullptr},
                      FailureCase{goal, "addAttribute", 1, "addAttribute2"},
                      FailureCase{goal, "addAttribute", 2, "addAttribute8"},
                      FailureCase{goal, "addAttribute", 6, "addAttribute1"},
                      FailureCase{goal, "addAttribute", 7, nullptr},
                      FailureCase{goal, "addAttribute", 10, "addAttribute1"},
                      FailureCase{goal, "addAttribute", 14, nullptr},
                      FailureCase{goal, "addAttribute", 15, "addAttribute1"}));

} // namespace
