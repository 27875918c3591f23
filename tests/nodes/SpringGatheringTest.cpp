// The spring nodes wired to the solver reach it in merged vertex numbers; a spring the solver could not
// place on its cloths is left out.
#include "GatheringNodeTypes.h"
#include "SolverScene.h"

#include "../host/MeshFixtures.h"

#include "solver/ClothSolver.h"

#include <maya/MFnMatrixData.h>

#include <wfhost/HostControl.h>

namespace {

// Checks how springs and attach rows connected to the solver end up in its merged vertex
// numbering, where each cloth's vertices follow those of the cloth before it. Every test starts
// from two cloths, wires spring nodes to them with addSpring or by hand, and then calls gathered,
// which builds the solver and gathers inside one evaluation. The results are read from the
// solver's core, and the warnings from the host's message log. Tests that need a third or fourth
// cloth add it at the next index, after the 150 vertices of the first two.
class SpringGatheringTest : public SolverScene {
protected:
    void SetUp() override {
        SolverScene::SetUp();
        // The sizes fix the numbers expected below: first has 10 x 10 = 100 vertices at offset 0,
        // second has 10 x 5 = 50 at offset 100, so a cloth at index 2 starts at 150.
        first = addGridCloth(10, 10, 1.0, 0, "first");
        second = addGridCloth(10, 5, 1.0, 1, "second");
    }
    // A spring between two ends, each on a cloth's output mesh or on nothing.
    MObject addSpring(int index1, const MObject& cloth1, int index2, const MObject& cloth2) {
        const MObject spring = create("wfSpringShape");
        EXPECT_TRUE(plug(spring, "vertexIndex1").setValue(index1));
        EXPECT_TRUE(plug(spring, "vertexIndex2").setValue(index2));
        const std::pair<const MObject*, const char*> ends[] = {{&cloth1, "inMesh1"}, {&cloth2, "inMesh2"}};
        for (const auto& [cloth, mesh] : ends) {
            // A null cloth leaves the mesh input unconnected, so that end's index is not tied to
            // any cloth.
            if (!cloth->isNull()) {
                EXPECT_TRUE(wfhost::connectPlugs(plug(*cloth, "outputMesh"), plug(spring, mesh)));
            }
        }
        // -na takes the next free element of the solver's array, so springs are gathered in the
        // order they were added, which the tests rely on when they index the list.
        EXPECT_TRUE(run(std::string("connectAttr -na ") + MFnDependencyNode(spring).name().asChar() +
                        ".spring solver.spring"));
        return spring;
    }
    // The reference points into the solver's own list, which the next gathering replaces, so read
    // what is needed before calling this again. The build runs first within the same evaluation,
    // so the gathering meets the current cloths.
    const std::vector<SpringInput>& gathered() {
        build([](SolverProbe& probe, MDataBlock& block) { probe.gatherSprings(block.context()); });
        return core().springs.current;
    }

    MObject first;
    MObject second;
    const MObject none;
};

TEST_F(SpringGatheringTest, EndsTakeTheirClothsOffsets) {
    addSpring(-1, none, 4, second);
    addSpring(3, first, 7, second);
    addSpring(7, none, 2, first);
    const std::vector<SpringInput>& springs = gathered();
    ASSERT_EQ(springs.size(), 3u);
    EXPECT_EQ(springs[0].vertex1, -1);
    // Vertex 4 of second lies behind the 100 vertices of first: 100 + 4 = 104.
    EXPECT_EQ(springs[0].vertex2, 104);
    EXPECT_EQ(springs[1].vertex1, 3);
    EXPECT_EQ(springs[1].vertex2, 107);
    // An index on no mesh passes through as a merged index.
    EXPECT_EQ(springs[2].vertex1, 7);
    EXPECT_EQ(springs[2].vertex2, 2);
    // Nothing set the stiffness or the active flag, so these are the spring node's defaults.
    EXPECT_EQ(springs[0].stretchStiffness, 100.0);
    EXPECT_TRUE(springs[0].active);
}

TEST_F(SpringGatheringTest, SpringsThatCannotBePlacedAreLeftOut) {
    // Two ends of -1 name no vertex at all, and the spring is dropped without a warning. With -2
    // at one end, on the next line, it is kept and the -2 passes through unchanged.
    addSpring(-1, none, -1, none);
    addSpring(-1, none, -2, none);
    // 120 would be a valid merged number, but first has only 100 vertices: the index is checked
    // against its own cloth, not against the merged total.
    addSpring(-1, none, 120, first);
    // 49 and 50 test both sides of second's limit: 49 becomes 149 and stays, while 50 is left out
    // instead of running on into the next cloth's vertices.
    addSpring(-1, none, 49, second);
    addSpring(-1, none, 50, second);
    const MObject sleeping = addGridCloth(3, 3, 1.0, 2, "sleeping");
    build();
    build();
    ASSERT_TRUE(plug(sleeping, "active").setValue(false));
    // The index is valid here; the spring is left out because its cloth is inactive, and that
    // brings no warning.
    addSpring(-1, none, 1, sleeping);
    const std::vector<SpringInput>& springs = gathered();
    ASSERT_EQ(springs.size(), 2u);
    EXPECT_EQ(springs[0].vertex2, -2);
    EXPECT_EQ(springs[1].vertex2, 149);
    std::vector<std::string> warnings;
    for (const auto& message : wfhost::messages()) {
        if (message.kind == wfhost::Message::Kind::Warning) {
            warnings.push_back(message.text);
        }
    }
    // Only the two indices out of range, 120 and 50, are reported; the other springs left out are
    // not.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("120"), std::string::npos);
    EXPECT_NE(warnings[0].find("first"), std::string::npos);
    EXPECT_NE(warnings[1].find("50"), std::string::npos);
}

TEST_F(SpringGatheringTest, AnchorsMoveWithTheReferenceFrame) {
    addSpring(-1, none, 4, second);
    EXPECT_EQ(gathered()[0].anchor[0], 0.0);
    const MObject holder = create("testDataHolder");
    MMatrix translation;
    // Row 3 of a Maya matrix holds the translation, so this moves the frame by 5 along x, and the
    // free end's anchor goes from 0 to 5.
    translation[3][0] = 5.0;
    ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(translation)));
    ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "placement"), plug(solverNode, "referenceTransform")));
    EXPECT_EQ(gathered()[0].anchor[0], 5.0);
}

// Every gathering replaces both lists, empty ones included.
TEST_F(SpringGatheringTest, NothingConnectedEmptiesBothLists) {
    const MObject spring = addSpring(-1, none, 4, second);
    // Shows that the list was filled first, so that finding it empty afterwards proves it was
    // replaced.
    ASSERT_EQ(gathered().size(), 1u);
    ASSERT_TRUE(wfhost::deleteNode(spring));
    EXPECT_TRUE(gathered().empty());
    EXPECT_TRUE(core().attachSprings.current.empty());
}

// A spring that reaches its break length is switched off for good; the gathering says so to the node.
TEST_F(SpringGatheringTest, ABrokenSpringStaysInTheListSwitchedOff) {
    loadGatheringNodeTypes();
    const MObject stretched = addGridCloth(2, 2, 1.0, 2, "stretched", kClothStandIn);
    // Vertex 2 sits at (3, 4, 0) and the free end at the origin, so the spring is exactly 5 long.
    // That equals the break length set below, so reaching the limit is enough to break it.
    ASSERT_TRUE(plug(stretched, "outputMesh")
                    .setValue(makeMesh({{0, 0, 0}, {3, 0, 0}, {3, 4, 0}, {0, 4, 0}}, {{0, 1, 2, 3}})));
    const MObject spring = addSpring(-1, none, 2, stretched);
    ASSERT_TRUE(plug(spring, "breakLength").setValue(5.0));
    build();
    ASSERT_EQ(plug(spring, "currentLength").asDouble(), 5.0);
    const std::vector<SpringInput>& springs = gathered();
    ASSERT_EQ(springs.size(), 1u);
    EXPECT_EQ(springs[0].vertex2, 152);
    EXPECT_FALSE(springs[0].active);
    EXPECT_FALSE(plug(spring, "active").asBool());
    // The break length has to go back to 0 before the spring is switched on, or its length of 5
    // would break it again. At 0 the spring does not break.
    ASSERT_TRUE(plug(spring, "breakLength").setValue(0.0));
    ASSERT_TRUE(plug(spring, "active").setValue(true));
    EXPECT_TRUE(gathered()[0].active);
}

// Attach rows bind source vertices to target triangles, each in its own cloth's numbers; a row whose
// source vertex its cloth lacks is left out with a warning, the others stay.
TEST_F(SpringGatheringTest, AttachRowsTakeTheirClothsOffsets) {
    loadGatheringNodeTypes();
    const MObject source = addGridCloth(2, 2, 1.0, 2, "source", kClothStandIn);
    const MObject target = addGridCloth(2, 2, 1.0, 3, "target", kClothStandIn);
    // The source's mesh has two points more than the cloth that was merged.
    ASSERT_TRUE(plug(source, "outputMesh")
                    .setValue(makeMesh({{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {2, 0, 1}, {2, 1, 1}},
                                       {{0, 1, 2, 3}, {1, 4, 5, 2}})));
    ASSERT_TRUE(plug(target, "outputMesh")
                    .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}})));
    const MObject attach = create("wfAttachSpringShape", "attach");
    ASSERT_TRUE(wfhost::connectPlugs(plug(source, "outputMesh"), plug(attach, "sourceMesh")));
    ASSERT_TRUE(wfhost::connectPlugs(plug(target, "outputMesh"), plug(attach, "targetMesh")));
    // Source starts at 150, so ids 0 and 2 become 150 and 152, and 5 is the row to be dropped.
    setInts(plug(attach, "sourceVertexIds"), {0, 5, 2});
    ASSERT_TRUE(plug(attach, "restLengthScale").setValue(0.5));
    ASSERT_TRUE(run("connectAttr -na attach.spring solver.spring"));
    gathered();
    const std::vector<AttachSpringInput>& rows = core().attachSprings.current;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].vertex, 150);
    EXPECT_EQ(rows[1].vertex, 152);
    for (const AttachSpringInput& row : rows) {
        for (const int corner : row.triangle) {
            // Target follows source's four merged vertices and takes 154 to 157.
            EXPECT_GE(corner, 154);
            EXPECT_LT(corner, 158);
        }
        // The two meshes lie one unit apart in z, and the scale of 0.5 halves that distance.
        EXPECT_NEAR(row.restLength, 0.5, 1e-12);
    }
    bool warned = false;
    for (const auto& message : wfhost::messages()) {
        // The warning has to begin with the attach node's name and contain the rejected id; other
        // warnings in the log do no harm.
        warned = warned || (message.kind == wfhost::Message::Kind::Warning &&
                            message.text.find("attach") == 0 && message.text.find('5') != std::string::npos);
    }
    EXPECT_TRUE(warned);
}

} // namespace
