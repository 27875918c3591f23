/*
 * Pins down what scenes and scripts can see of the plug-in's nodes: the names and flags of their
 * attributes, their defaults and limits, and their type ids. Both suites are aliases of one
 * fixture, NodeScene, which supplies the helpers expectAttributes, create and run. The table tests
 * hand a node type and its expected rows to expectAttributes, while the later tests make nodes and
 * read them back through script commands or MFnDependencyNode. The expected values are literals,
 * so a change to a node's attributes needs the same change in its table.
 */
#include "NodeScene.h"

#include <maya/MPxNode.h>

namespace {

using AttributeTablesTest = NodeScene;

// Each row gives an attribute's long name, its short name and a string of one-letter flags. Short
// names need to be unique only within one node type, so "in" stands for inputField here and for
// input on the collider. Renaming either form breaks scripts that use it.
TEST_F(AttributeTablesTest, FieldFilter) {
    expectAttributes("wfFieldFilterShape", {{"inMesh", "inm", "wsh"},
                                            {"outMesh", "outm", "rsh"},
                                            {"multiplier", "mpr", "rws"},
                                            {"weightMap", "wmap", "rwsh"},
                                            {"vertexIndices", "vind", "rwsh"},
                                            {"active", "act", "rwsk"},
                                            {"positiveSide", "ps", "rwsk"},
                                            {"negativeSide", "ns", "rwsk"},
                                            {"inputField", "in", "wsh"},
                                            {"outputField", "out", "rsh"}});
}

// The two inputs carry w without r and the four results carry r without w, so values flow one way
// through this node.
TEST_F(AttributeTablesTest, TransformKinematics) {
    expectAttributes("wfTransformKinematics", {{"inputTransform", "itf", "ws"},
                                               {"linearAcceleration", "lacc", "rs"},
                                               {"angularAcceleration", "aacc", "rs"},
                                               {"linearVelocity", "lvel", "rs"},
                                               {"angularVelocity", "avel", "rs"},
                                               {"inputTime", "itime", "ws"}});
}

// The four rows with k (offset, friction, priority and active) are the ones whose starting values
// DefaultsAndLimits checks for this node. collisionRelation and output are the only rows here
// without w.
TEST_F(AttributeTablesTest, Collider) {
    expectAttributes("wfColliderShape", {{"input", "in", "rws"},
                                         {"offset", "o", "rwsk"},
                                         {"offsetMap", "omap", "rwsh"},
                                         {"collisionMap", "cmap", "rwsh"},
                                         {"friction", "f", "rwsk"},
                                         {"frictionMap", "fmap", "rwsh"},
                                         {"priorityMap", "pmap", "rwsh"},
                                         {"priority", "p", "rwsk"},
                                         {"collisionRegionMap", "crmap", "rwsh"},
                                         {"active", "act", "rwsk"},
                                         {"collisionRelation", "cr", "rh"},
                                         {"output", "out", "r"}});
}

TEST_F(AttributeTablesTest, CollisionRelation) {
    expectAttributes("wfCollisionRelation",
                     {{"object1", "obj1", "wsh"}, {"object2", "obj2", "wsh"}, {"collision", "col", "rwsk"}});
}

// vertexIndex1 and vertexIndex2 start at -1, as DefaultsAndLimits checks, because 0 would already
// name a real vertex.
TEST_F(AttributeTablesTest, Spring) {
    expectAttributes("wfSpringShape", {{"inputMatrix", "imat", "ws"},
                                       {"anchorPosition", "apos", "rs"},
                                       {"currentLength", "clength", "rs"},
                                       {"originalLength", "olength", "rs"},
                                       {"inMesh1", "im1", "ws"},
                                       {"inMesh2", "im2", "ws"},
                                       {"vertexIndex1", "vi1", "rws"},
                                       {"vertexIndex2", "vi2", "rws"},
                                       {"restLength", "rl", "rwsk"},
                                       {"breakLength", "brl", "rwsk"},
                                       {"stretchStiffness", "sts", "rwsk"},
                                       {"compressionStiffness", "css", "rwsk"},
                                       {"damping", "damp", "rwsk"},
                                       {"active", "act", "rwsk"},
                                       {"spring", "spr", "r"}});
}

// The short names overlap with those of wfSpringShape but do not always mean the same attribute:
// sts is stiffness here and stretchStiffness there, while brl is breakLength on both.
TEST_F(AttributeTablesTest, AttachSpring) {
    expectAttributes("wfAttachSpringShape", {{"sourceMesh", "sMesh", "wsh"},
                                             {"targetMesh", "tMesh", "wsh"},
                                             {"restLengthScale", "rls", "rwsk"},
                                             {"breakLength", "brl", "rwsk"},
                                             {"stiffness", "sts", "rwsk"},
                                             {"damping", "damp", "rwsk"},
                                             {"sourceVertexIds", "srcVid", "rwsh"},
                                             {"active", "act", "rwsk"},
                                             {"spring", "spr", "r"},
                                             {"currentLength", "clength", "rs"},
                                             {"outputVertexIds", "outVid", "rwsh"},
                                             {"outputBarycentricCoord", "outBary", "rwsh"},
                                             {"outputRestLength", "outRl", "rwsh"},
                                             {"output", "output", "rwsh"}});
}

// Defaults and limits that users see on a new node, read through the host's own command.
TEST_F(AttributeTablesTest, DefaultsAndLimits) {
    // The plug strings in both tables below begin with these node names, so a name changed here
    // must change there too.
    create("wfColliderShape", "collider");
    create("wfSpringShape", "spring");
    create("wfAttachSpringShape", "attach");
    create("wfFieldFilterShape", "filter");
    create("wfCollisionRelation", "relation");
    const struct {
        const char* plug;
        double expected;
    } defaults[] = {
        {"collider.offset", 0.3},
        {"collider.friction", 0},
        {"collider.priority", 1},
        {"collider.active", 1},
        {"spring.vertexIndex1", -1},
        {"spring.vertexIndex2", -1},
        {"spring.stretchStiffness", 100},
        {"spring.compressionStiffness", 100},
        {"spring.damping", 0},
        {"spring.restLength", 0},
        {"spring.active", 1},
        {"attach.restLengthScale", 1},
        {"attach.stiffness", 100},
        {"attach.breakLength", 0},
        {"filter.multiplier", 1},
        {"filter.positiveSide", 1},
        {"filter.negativeSide", 1},
        {"relation.collision", 1},
    };
    // The defaults have to be read before the second loop, which sets friction, priority and other
    // plugs on these same nodes.
    for (const auto& d : defaults) {
        // No expected default is -99, so a getAttr that leaves value untouched cannot pass by
        // chance.
        double value = -99;
        EXPECT_TRUE(MGlobal::executeCommand(MString("getAttr ") + d.plug, value)) << d.plug;
        // The comparison is exact, so offset must be held in double precision: 0.3 rounded to
        // float and widened again is about 0.300000012 and would fail.
        EXPECT_EQ(value, d.expected) << d.plug;
    }
    // kept is what getAttr returns after the set. attach.stiffness starts at 100 and ends at 0
    // after -3, which shows that the value was clamped to the limit and not ignored. The last two
    // rows lie inside the range and must come back unchanged.
    const struct {
        const char* plug;
        const char* value;
        double kept;
    } limits[] = {{"collider.friction", "-5", 0},      {"collider.priority", "0", 1},
                  {"spring.restLength", "-1", 0},      {"spring.damping", "-1", 0},
                  {"attach.stiffness", "-3", 0},       {"attach.restLengthScale", "-1", 0},
                  {"collider.friction", "2000", 2000}, {"attach.restLengthScale", "3", 3}};
    for (const auto& l : limits) {
        // A setAttr below the limit must still succeed, since the limit works by clamping and not
        // by an error.
        ASSERT_TRUE(run(std::string("setAttr ") + l.plug + " " + l.value)) << l.plug;
        double value = -99;
        MGlobal::executeCommand(MString("getAttr ") + l.plug, value);
        EXPECT_EQ(value, l.kept) << l.plug << " " << l.value;
    }
}

} // namespace

namespace {

using RegisteredTypesTest = NodeScene;

// Each type is made by its id, answers to its name and is the kind of node its drawing needs.
TEST_F(RegisteredTypesTest, TypesAreRegisteredUnderTheirIdsAndKinds) {
    // Maya's binary scene files identify a node's type by its id, so a changed id would leave
    // saved scenes unable to find their nodes. The first four types are locators, which can draw
    // in the viewport, and the other two are plain dependency nodes.
    const struct {
        const char* name;
        unsigned id;
        MPxNode::Type kind;
    } types[] = {{"wfColliderShape", 0xF0006, MPxNode::kLocatorNode},
                 {"wfFieldFilterShape", 0xF0011, MPxNode::kLocatorNode},
                 {"wfSpringShape", 0xF0013, MPxNode::kLocatorNode},
                 {"wfAttachSpringShape", 0xF0029, MPxNode::kLocatorNode},
                 {"wfCollisionRelation", 0xF0028, MPxNode::kDependNode},
                 {"wfTransformKinematics", 0xF0022, MPxNode::kDependNode}};
    for (const auto& t : types) {
        MFnDependencyNode fn;
        MStatus status;
        // Creation goes by the id alone, so the typeName check below proves that this id leads to
        // the expected name.
        fn.create(MTypeId(t.id), MString(), &status);
        ASSERT_TRUE(status) << t.name;
        EXPECT_EQ(std::string(fn.typeName().asChar()), t.name);
        // userNode is null for a node that is not built on MPxNode, so this check has to come
        // before the kind is read through the pointer.
        ASSERT_NE(fn.userNode(), nullptr) << t.name;
        EXPECT_EQ(fn.userNode()->type(), t.kind) << t.name;
    }
}

} // namespace
