// The constraint node types' attributes: names, order and flags.
#include "NodeScene.h"

namespace {

using ConstraintAttributeTablesTest = NodeScene;

// The constraint block, after whatever the node type puts first.
std::vector<AttributeRow> withBlock(std::vector<AttributeRow> first, bool withInputMatrix = true) {
    // Builds the expected rows in the order the node type declares them: the type's own
    // attributes, this shared block, the optional input matrix, then the filter and the spring
    // settings. A new shared attribute belongs here at its declared position, and then applies to
    // the point, line, plane and attach types together.
    const std::vector<AttributeRow> block{
        {"constraint", "const", "rw"},        {"active", "act", "rwsk"},
        {"enableCollision", "encol", "rwsk"}, {"vertexIndices", "vind", "rws"},
        {"initPositions", "ipos", "ws"},      {"outputPositions", "opos", "r"}};
    first.insert(first.end(), block.begin(), block.end());
    // The matrix row falls in the middle of the list, which is why it is a switch here and cannot
    // be passed in with the type's own rows.
    if (withInputMatrix) {
        first.push_back({"inputMatrix", "imat", "ws"});
    }
    for (const AttributeRow& row :
         {AttributeRow{"filterMatrix", "fmat", "r"}, AttributeRow{"soft", "sft", "rwsk"},
          AttributeRow{"stiffness", "K", "rwsk"}, AttributeRow{"damping", "Kd", "rwsk"}}) {
        first.push_back(row);
    }
    return first;
}

TEST_F(ConstraintAttributeTablesTest, PointLineAndPlane) {
    // The point constraint adds nothing of its own, so its list is the bare block.
    expectAttributes("wfPointConstraintShape", withBlock({}));
    expectAttributes("wfLineConstraintShape", withBlock({{"lineDirection", "ldir", "ws"}}));
    // The plane's normal has the same short name as the line's direction, "ldir"; only the long
    // names differ.
    expectAttributes("wfPlaneConstraintShape", withBlock({{"planeNormal", "ldir", "ws"}}));
}

// The attach constraint is the one type here that takes the block without "inputMatrix"; it has a
// mesh input among its own rows instead.
TEST_F(ConstraintAttributeTablesTest, Attach) {
    expectAttributes("wfAttachConstraintShape", withBlock({{"offset", "off", "rwsh"},
                                                           {"baryId", "bid", "rwsh"},
                                                           {"baryCoord", "bcoord", "rwsh"},
                                                           {"inputMesh", "inmesh", "ws"},
                                                           {"update", "up", "rws"}},
                                                          false));
}

// The button shares none of the block, so its list is written out in full and a change to the
// block does not touch it.
TEST_F(ConstraintAttributeTablesTest, Button) {
    expectAttributes("wfButtonConstraintShape", {{"inputMesh", "inmesh", "wsh"},
                                                 {"inputPosition", "inpos", "rwsh"},
                                                 {"vertexIndex1", "v1", "rwsh"},
                                                 {"vertexIndex2", "v2", "rwsh"},
                                                 {"vertexIndex3", "v3", "rwsh"},
                                                 {"referenceEdge", "re", "rws"},
                                                 {"outTranslate", "outTr", "rwsh"},
                                                 {"outRotate", "outRo", "rwsh"}});
}

// The goal repeats some names from the block, such as "active" and "damping", but in its own
// order, and it links through "goal" instead of "constraint". Its stiffness counterpart is
// "strength", which has the same short name "K". Strength, damping and force limit each come with
// a map, and the maps carry different flags from the values they belong to.
TEST_F(ConstraintAttributeTablesTest, Goal) {
    expectAttributes("wfGoalConstraintShape", {{"active", "act", "rwsk"},
                                               {"goal", "goal", "rw"},
                                               {"inputGoalMesh", "inGoal", "ws"},
                                               {"inputMatrix", "imat", "ws"},
                                               {"clothMesh", "inCloth", "ws"},
                                               {"outputGoalMesh", "outGoal", "rs"},
                                               {"matchingMethod", "matm", "rws"},
                                               {"attractionMethod", "attm", "rwsk"},
                                               {"strength", "K", "rwsk"},
                                               {"strengthMap", "Kmap", "rwsh"},
                                               {"damping", "Kd", "rwsk"},
                                               {"dampingMap", "Kdmap", "rwsh"},
                                               {"enableForceLimit", "efl", "rwsk"},
                                               {"forceLimit", "gflimit", "rwsk"},
                                               {"forceLimitMap", "lmap", "rwsh"}});
}

} // namespace
