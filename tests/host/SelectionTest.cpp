/*
 * Checks how names, components and DAG paths end up in selection lists, in the active selection
 * and in the select command. Every test starts from the same small scene, built by SetUp on top of
 * TestScene's reset, and most compare a list's contents as strings, in order. The expected ranges
 * and refusals all follow from the one quad, whose vertices and edges are numbered 0 to 3 and
 * whose only face is 0.
 */
#include "MeshFixtures.h"
#include "TestScene.h"

#include <maya/MDagPath.h>
#include <maya/MFnDagNode.h>
#include <maya/MFnSingleIndexedComponent.h>
#include <maya/MItMeshVertex.h>
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>

#include <gmock/gmock.h>

namespace {

class SelectionTest : public TestScene {
protected:
    // group1 > transform1 > quadShape (a mesh of 4 vertices), and a dependency node "scale".
    void SetUp() override {
        // The base has to run first: it resets the scene, which would remove nodes made before it.
        TestScene::SetUp();
        MGlobal::clearSelectionList();
        // No parent is given, so the host puts the shape below a new transform, transform1. It
        // therefore exists before group1, an order the wildcard test relies on.
        shape = create("mesh", "quadShape");
        plug(shape, "inMesh")
            .setValue(makeMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}}));
        group = create("transform", "group1");
        MDagPath path;
        // The path leads to the shape, and its transform() is the node above it. Moving that node,
        // not the shape, below group1 gives |group1|transform1|quadShape.
        MDagPath::getAPathTo(shape, path);
        MFnDagNode(group).addChild(path.transform());
        create("testScale", "scale");
    }

    // Copies the names into standard strings, so that a whole list can be compared in one
    // expectation and printed when it fails.
    static std::vector<std::string> strings(const MSelectionList& list) {
        MStringArray names;
        list.getSelectionStrings(names);
        std::vector<std::string> result;
        for (const MString& name : names) {
            result.push_back(name.str());
        }
        return result;
    }

    MObject shape;
    MObject group;
};

TEST_F(SelectionTest, NamesFindNodesByNameFullOrPartialPath) {
    struct Case {
        const char* name;
        bool found;
    };
    // A leading bar ties the path to the root, so |transform1|quadShape fails because transform1
    // lies below group1. Without the bar a path may begin at any level, but each name in it must
    // be a real parent of the next.
    const Case cases[] = {{"quadShape", true},
                          {"|group1|transform1|quadShape", true},
                          {"transform1|quadShape", true},
                          {"group1|transform1|quadShape", true},
                          {"|transform1|quadShape", false},
                          {"other|quadShape", false},
                          {"missing", false},
                          {"", false}};
    for (const Case& c : cases) {
        MSelectionList list;
        EXPECT_EQ(static_cast<bool>(list.add(c.name)), c.found) << c.name;
        EXPECT_EQ(list.length(), c.found ? 1u : 0u) << c.name;
        MDagPath path;
        if (c.found) {
            ASSERT_TRUE(list.getDagPath(0, path));
            EXPECT_EQ(path.fullPathName(), "|group1|transform1|quadShape");
            EXPECT_EQ(path.partialPathName(), "quadShape");
        }
    }
    MSelectionList list;
    // The pattern also matches time1, a node the new scene brings along, so three items are listed
    // before quadShape makes the fourth.
    ASSERT_TRUE(list.add("*1"));
    EXPECT_EQ(strings(list), (std::vector<std::string>{"time1", "transform1", "group1"})) << "creation order";
    list.add("quadShape");
    list.add("quadShape");
    EXPECT_EQ(list.length(), 4u) << "adding an item again merges";
}

TEST_F(SelectionTest, ComponentsGoToTheMeshShapeAndMerge) {
    MSelectionList list;
    // Components named through the transform land on the shape below it, so vertices 1 and 2 join
    // vertex 0 from the next call in a single item.
    ASSERT_TRUE(list.add("transform1.vtx[1:2]"));
    ASSERT_TRUE(list.add("quadShape.vtx[0]"));
    EXPECT_EQ(list.length(), 1u);
    EXPECT_EQ(strings(list), (std::vector<std::string>{"quadShape.vtx[0:2]"}));
    // Edges are another kind of component and get an item of their own, even on the same shape.
    ASSERT_TRUE(list.add("quadShape.e[3]"));
    EXPECT_EQ(strings(list), (std::vector<std::string>{"quadShape.vtx[0:2]", "quadShape.e[3]"}));
    // In turn: a vertex past the last one, 3; a range that runs backwards; an unknown component; a
    // node that is no mesh; an index that is no number; and a transform with no mesh directly
    // below it.
    for (const char* refused : {"quadShape.vtx[4]", "quadShape.vtx[2:1]", "quadShape.uv[0]", "scale.vtx[0]",
                                "quadShape.vtx[x]", "group1.vtx[0]"}) {
        EXPECT_FALSE(list.add(refused)) << refused;
    }
    EXPECT_EQ(list.length(), 2u) << "a refused name changes nothing";

    MDagPath path;
    MObject component;
    ASSERT_TRUE(list.getDagPath(0, path, component));
    EXPECT_TRUE(path.hasFn(MFn::kMesh));
    std::vector<int> visited;
    // Given a component, the iterator visits just its vertices, so vertex 3 is left out.
    for (MItMeshVertex it(path, component); !it.isDone(); it.next()) {
        visited.push_back(it.index());
    }
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));

    MFnSingleIndexedComponent fn;
    // create() also attaches the function set to the new component, so the element added next goes
    // into the object that mine refers to.
    const MObject mine = fn.create(MFn::kMeshVertComponent);
    fn.addElement(3);
    MSelectionList other;
    // The last argument asks to merge with what the list has, so the second call adds nothing.
    other.add(path, mine, true);
    other.add(path, mine, true);
    EXPECT_EQ(strings(other), (std::vector<std::string>{"quadShape.vtx[3]"}));
}

TEST_F(SelectionTest, TheIteratorWalksItemsInOrderWithAFilter) {
    MSelectionList list;
    list.add("scale");
    list.add("quadShape.vtx[1]");
    list.add("group1");
    int count = 0;
    MItSelectionList all(list);
    MObject node;
    all.getDependNode(node);
    MDagPath path;
    EXPECT_FALSE(all.getDagPath(path)) << "a dependency node has no DAG path";
    EXPECT_EQ(all.itemType(), MItSelectionList::kDNselectionItem);
    for (; !all.isDone(); all.next()) {
        ++count;
    }
    EXPECT_EQ(count, 3);
    // The filter passes over scale and group1, so the iterator already stands on the mesh item
    // when it is made, and one step ends it.
    MItSelectionList meshes(list, MFn::kMesh);
    ASSERT_FALSE(meshes.isDone());
    EXPECT_TRUE(meshes.hasComponents());
    MObject component;
    meshes.getDagPath(path, component);
    EXPECT_EQ(path.partialPathName(), "quadShape");
    meshes.next();
    EXPECT_TRUE(meshes.isDone());
}

TEST_F(SelectionTest, TheActiveSelectionKeepsOrderAndDropsDeletedNodes) {
    ASSERT_TRUE(MGlobal::selectByName("scale"));
    ASSERT_TRUE(MGlobal::selectByName("quadShape.vtx[2]"));
    // A name that matches nothing fails and leaves the two earlier items selected.
    EXPECT_FALSE(MGlobal::selectByName("missing"));
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(strings(active), (std::vector<std::string>{"scale", "quadShape.vtx[2]"}));
    ASSERT_TRUE(wfhost::deleteNode(wfhost::findNode("scale")));
    // The call replaces what active held instead of adding to it. It is repeated after each change
    // because the list does not follow the active selection by itself.
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(strings(active), (std::vector<std::string>{"quadShape.vtx[2]"}));
    MSelectionList replacement;
    replacement.add("group1");
    MGlobal::setActiveSelectionList(replacement);
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(strings(active), (std::vector<std::string>{"group1"}));
    wfhost::resetScene();
    MGlobal::getActiveSelectionList(active);
    EXPECT_TRUE(active.isEmpty());
}

TEST_F(SelectionTest, ScriptsSelectComponentsForTheSelectionDrivenCommands) {
    // Vertices 0 and 1 merge into the item that already holds vertex 3, and the face named through
    // transform1 moves to the shape.
    ASSERT_TRUE(run("select quadShape.vtx[3]; select -add quadShape.vtx[0:1] quadShape.e[1]; "
                    "select -add transform1.f[0:0]"))
        << errors();
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    // These four strings come from three items: the vertex item prints one string for each
    // unbroken run, 0:1 and 3.
    EXPECT_EQ(strings(active), (std::vector<std::string>{"quadShape.vtx[0:1]", "quadShape.vtx[3]",
                                                         "quadShape.e[1]", "quadShape.f[0]"}));
    MItSelectionList items(active);
    MDagPath path;
    MObject component;
    ASSERT_TRUE(items.getDagPath(path, component));
    EXPECT_EQ(path.partialPathName(), "quadShape");
    MIntArray vertices;
    MFnSingleIndexedComponent(component).getElements(vertices);
    EXPECT_EQ(std::vector<int>(vertices.begin(), vertices.end()), (std::vector<int>{0, 1, 3}));

    ASSERT_TRUE(run("select scale"));
    MGlobal::getActiveSelectionList(active);
    EXPECT_EQ(strings(active), std::vector<std::string>{"scale"}) << "without -add the selection is replaced";
    EXPECT_FALSE(run("select quadShape.vtx[9]")) << "no such vertex";
    EXPECT_THAT(errors(), ::testing::HasSubstr("select: No object matches name: quadShape.vtx[9]"));
}

TEST_F(SelectionTest, DagNodesKnowTheirParentsChildrenAndPaths) {
    MFnDagNode fn;
    MStatus status;
    const MObject made = fn.create("mesh", group, &status);
    ASSERT_TRUE(status);
    EXPECT_EQ(fn.fullPathName(), "|group1|mesh1")
        << "a shape below a given parent gets no transform of its own";
    EXPECT_EQ(fn.parentCount(), 1u);
    EXPECT_EQ(fn.parent(0), group);
    MFnDagNode groupFn(group);
    // The second child is the new mesh; transform1, moved here by SetUp, comes first.
    ASSERT_EQ(groupFn.childCount(), 2u);
    EXPECT_EQ(groupFn.child(1), made);
    MDagPathArray paths;
    groupFn.getAllPaths(paths);
    ASSERT_EQ(paths.length(), 1u);
    EXPECT_EQ(paths[0].fullPathName(), "|group1");
    EXPECT_EQ(MFnDagNode(shape).boundingBox().max(), MPoint(1, 1, 0));
    // group1's own box is expected to be empty even though the quad lies below it.
    EXPECT_TRUE(MFnDagNode(group).boundingBox().isEmpty());
    // Counted first to show that the failed create reports through its status alone and logs no
    // message.
    const auto messageCount = wfhost::messages().size();
    fn.create("testScale", MObject::kNullObj, &status);
    EXPECT_FALSE(status) << "not a DAG type";
    EXPECT_TRUE(wfhost::findNode("testScale1").isNull()) << "nothing is left behind";
    EXPECT_EQ(wfhost::messages().size(), messageCount);
    MFnDagNode notDag(wfhost::findNode("scale"), &status);
    EXPECT_FALSE(status);
}

} // namespace
