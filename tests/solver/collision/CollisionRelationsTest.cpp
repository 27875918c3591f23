/*
 * Checks the tables that say which cloth patterns and colliders may collide, first alone and then
 * through wfSolverAPI. The second test sets up mesh and materials, sends both tables, reads them
 * back from the solver behind the interface and advances one step to query proximity per vertex.
 */
#include "solver/collision/CollisionRelations.h"

#include <climits>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/FallingCloth.h"
#include "tests/solver/collision/DetectorScenes.h"

namespace {

TEST(CollisionRelations, MissingRowsAndEntriesCollide) {
    struct Case {
        const char* what;
        CollisionRelationTable table;
        int row;
        int entry;
        bool allows;
    };
    // Only an entry that is present and false forbids a collision. In "short row", row 0 has one
    // entry, so entry 1 lies past its end and is allowed. The INT_MAX case needs a bounds check
    // that does not overflow.
    const Case cases[] = {
        {"never sent", {}, 0, 0, true},
        {"listed false", {{false, true}, {true, true}}, 0, 0, false},
        {"listed true", {{false, true}, {true, true}}, 0, 1, true},
        {"short row", {{false}, {true, true}}, 0, 1, true},
        {"empty row", {{}, {false}}, 0, 0, true},
        {"missing row", {{false}}, 3, 0, true},
        {"negative row", {{false}}, -1, 0, true},
        {"negative entry", {{false}}, 0, -1, true},
        {"largest indices", {{false}}, INT_MAX, INT_MAX, true},
    };
    for (const Case& c : cases) {
        CollisionRelations relations;
        relations.replace(c.table);
        EXPECT_EQ(relations.allows(c.row, c.entry), c.allows) << c.what;
    }
    CollisionRelations relations;
    relations.replace({{false}});
    // Hands the object its own table: clearing the storage before copying would lose the false
    // entry.
    relations.replace(relations.table());
    EXPECT_FALSE(relations.allows(0, 0)) << "sending the table it holds changes nothing";
}

TEST(CollisionRelations, FacadeCopiesBothTablesAndReportsProximity) {
    wfSolverAPI api;
    ASSERT_TRUE(api.isValid());
    const MeshGeometry mesh = foldedCrumpledSheet(10, 4, 0.2, true);
    ASSERT_TRUE(api.setupMesh(mesh));
    ASSERT_TRUE(api.setMaterials(
        std::vector<MaterialInput>(static_cast<std::size_t>(mesh.patternCount), fallingMaterial())));
    CollisionRelationTable cloths = {{false, true}, {true, true}};
    api.setClothCollisionRelations(cloths);
    api.setSolidCollisionRelations({{true}, {false}});
    // Changed after sending, so a solver that only referred to the caller's table would now allow
    // the pair.
    cloths[0][0] = true;
    const ClothSolver& solver = *api.clothSolver();
    EXPECT_FALSE(solver.clothRelations.allows(0, 0)) << "the facade keeps its own copy";
    EXPECT_FALSE(solver.colliderRelations.allows(1, 0));

    SolverParameters settings;
    settings.proximityForce = 100.0;
    api.setParameters(settings);
    api.setTimeStep(0.01);
    StepStats stats;
    ASSERT_EQ(api.advance(stats), 1);
    int near = 0;
    for (int v = 0; v < api.getVertexCount(); ++v) {
        // The bool adds 0 or 1, which counts the vertices in proximity.
        near += api.isVertexInProximity(v);
    }
    EXPECT_GT(near, 0);
    for (const int v : {-1, api.getVertexCount(), INT_MAX, INT_MIN}) {
        EXPECT_FALSE(api.isVertexInProximity(v)) << v;
    }
}

} // namespace
