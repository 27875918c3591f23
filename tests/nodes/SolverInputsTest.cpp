// Each evaluation hands the solver the node's settings, the cloths' maps and materials, and the fields
// and forces wired to the cloths.
#include "SolverScene.h"

#include "../geometry/CurveFixtures.h"

#include "solver/ClothSolver.h"

#include <maya/MFnMatrixData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MMatrix.h>

#include <wfhost/HostControl.h>

#include <cmath>
#include <numbers>
#include <numeric>

namespace {

// Calls single input steps of the solver node inside an evaluation and then looks at what the
// solver core holds. The core keeps the cloths' vertices in one run, in the order of their indices
// on the solver, so tests reach a later cloth through the vertex counts of the earlier ones.
class SolverInputsTest : public SolverScene {
protected:
    // Builds when due, then reads the settings and the materials as an evaluation does.
    void evaluateSettingsAndMaterials() {
        build([](SolverProbe& probe, MDataBlock& block) {
            probe.readSolverSettings(block);
            probe.readClothMaterials(block);
        });
    }
    // Stands apart from the settings and materials, so a field test sees only what the gathering
    // step itself hands over.
    void gatherFields() {
        build([](SolverProbe& probe, MDataBlock& block) { probe.gatherFieldForces(block.context()); });
    }
    // A data holder whose vector array feeds the plug.
    void feedVectors(const MPlug& destination, const std::vector<MVector>& vectors) {
        // Each call makes its own holder, so several fields can feed one cloth without sharing
        // data.
        const MObject holder = create("testDataHolder");
        ASSERT_TRUE(plug(holder, "offsets")
                        .setValue(MFnVectorArrayData().create(
                            MVectorArray(vectors.data(), static_cast<unsigned>(vectors.size())))));
        ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "offsets"), destination));
    }
    void connectReferenceTransform(const MMatrix& matrix) {
        // The fixed name lets a test find this holder again and change the matrix behind a
        // connection that is already made.
        const MObject holder = create("testDataHolder", "frame");
        ASSERT_TRUE(plug(holder, "placement").setValue(MFnMatrixData().create(matrix)));
        ASSERT_TRUE(wfhost::connectPlugs(plug(holder, "placement"), plug(solverNode, "referenceTransform")));
    }
    // The vertex number counts through all cloths, and the field is flat with three doubles a
    // vertex: vertex 9 is read from 27, 28 and 29. A field must have been gathered before.
    MVector velocityOf(int vertex) const {
        const std::vector<double>& field = core().velocityField.current;
        const auto at = static_cast<std::size_t>(3 * vertex);
        return {field[at], field[at + 1], field[at + 2]};
    }
};

TEST_F(SolverInputsTest, SettingsReachTheSolverScaled) {
    addGridCloth(3, 3, 1.0, 0, "cloth");
    ASSERT_TRUE(
        run("setAttr solver.cgAccuracy 3; setAttr solver.proximityForce 2; setAttr solver.maxCGIteration 7;"
            "setAttr solver.selfCollision 1; setAttr solver.gravity 0 -10 1; setAttr solver.lengthScale 2;"
            "setAttr solver.consistentDamping 1; setAttr solver.referenceFrameSamples 2"));
    // Set by hand because the damping factor depends on it: 4 samples against the 2 reference
    // samples set above give the factor 2.
    solver().frameSamples = 4;
    evaluateSettingsAndMaterials();
    const SolverParameters& settings = core().parameters;
    // The accuracy is a count of decimal places, so 3 becomes 10 to the power of -3.
    EXPECT_EQ(settings.cgTolerance, 0.001);
    // The force is multiplied by 100 on its way, while the iteration limit, gravity and length
    // scale below arrive as typed.
    EXPECT_EQ(settings.proximityForce, 200.0);
    EXPECT_EQ(settings.sharpFeatureForce, 1000.0);
    EXPECT_EQ(settings.maxCGIteration, 7);
    EXPECT_TRUE(settings.selfCollision);
    EXPECT_EQ(settings.gravity[2], 1.0);
    EXPECT_EQ(settings.lengthScale, 2.0);
    EXPECT_EQ(settings.consistentDampingFactor, 2.0);
}

// Only a connected reference frame accelerates, scaled.
TEST_F(SolverInputsTest, ReferenceAccelerationOnlyWhileConnected) {
    addGridCloth(3, 3, 1.0, 0, "cloth");
    ASSERT_TRUE(run("setAttr solver.referenceTransformAcceleration 5 6 7; setAttr solver.rtaccs 0.5"));
    evaluateSettingsAndMaterials();
    // The typed 5 6 7 would give 2.5 here if a value without a connection counted.
    EXPECT_EQ(core().referenceAcceleration[0], 0.0);
    const MObject mover = create("transform", "mover");
    ASSERT_TRUE(run("setAttr mover.translate 2 4 -8"));
    ASSERT_TRUE(
        wfhost::connectPlugs(plug(mover, "translate"), plug(solverNode, "referenceTransformAcceleration")));
    evaluateSettingsAndMaterials();
    // The scale of 0.5 turns the mover's 2 4 -8 into 1 2 -4.
    EXPECT_EQ(core().referenceAcceleration[0], 1.0);
    EXPECT_EQ(core().referenceAcceleration[1], 2.0);
    EXPECT_EQ(core().referenceAcceleration[2], -4.0);
}

TEST_F(SolverInputsTest, MaterialValuesAreConvertedOnTheWay) {
    const MObject cloth = addGridCloth(3, 3, 1.0, 0, "cloth");
    ASSERT_TRUE(run("setAttr cloth.density 200; setAttr cloth.bendYield 90; setAttr cloth.friction 0.3;"
                    "setAttr cloth.airDrag 1; setAttr cloth.shear 4; setAttr solver.gravity 0 -5 0"));
    evaluateSettingsAndMaterials();
    ASSERT_EQ(core().materialInputs.size(), 1u);
    // Taken as a copy and fetched again after the next evaluation, so nothing depends on the list
    // staying in place while materials are read anew.
    MaterialInput material = core().materialInputs[0];
    // Density is divided by 1,000, so 200 becomes 0.2. The bend yield goes from degrees to
    // radians, friction is multiplied by 100, air drag 1 arrives as 0.0001 and shear 4 as 2.
    EXPECT_DOUBLE_EQ(material.density, 0.2);
    EXPECT_DOUBLE_EQ(material.bendYield, std::numbers::pi / 2);
    EXPECT_DOUBLE_EQ(material.friction, 30.0);
    EXPECT_DOUBLE_EQ(material.airDrag, 0.0001);
    EXPECT_DOUBLE_EQ(material.shear, 2.0);
    // Gravity is kept per material: a cloth takes the solver's until its own override is switched
    // on.
    EXPECT_EQ(material.gravity[1], -5.0);
    ASSERT_TRUE(run("setAttr cloth.overrideGravity 1; setAttr cloth.gravity 1 2 3"));
    evaluateSettingsAndMaterials();
    material = core().materialInputs[0];
    EXPECT_EQ(material.gravity[0], 1.0);
    EXPECT_EQ(material.gravity[2], 3.0);
    EXPECT_TRUE(plug(cloth, "active").asBool());
}

// 200 units of density on a square metre of cloth weigh 2,000 in the solver's units.
TEST_F(SolverInputsTest, MassesTotalTheDensityTimesTheArea) {
    // Eleven vertices a side make ten cells of 10 units, so the sheet is 100 by 100 units with 121
    // vertices. A density of 200 reaches the solver as 0.2, and 0.2 x 10,000 = 2,000.
    addGridCloth(11, 11, 10.0, 0, "cloth");
    ASSERT_TRUE(run("setAttr cloth.density 200"));
    evaluateSettingsAndMaterials();
    const double* masses = solver().solverApi->getMasses();
    EXPECT_NEAR(std::accumulate(masses, masses + 121, 0.0), 2000.0, 1e-9);
}

// Without their overrides the cloth's distances show the solver's: 0.15 x the mean side of triangles of
// sides 10, 10 and 10 sqrt 2.
TEST_F(SolverInputsTest, AutomaticDistancesAreWrittenBackToTheCloth) {
    const MObject cloth = addGridCloth(11, 11, 10.0, 0, "cloth");
    ASSERT_TRUE(run("setAttr cloth.thickness 7; setAttr cloth.proximityCriterion 7"));
    build();
    // The mean side is (20 + 10 sqrt 2) / 3, and 0.15 times that is 1 + sqrt 2 / 2, about 1.707.
    // The typed 7 differs from it, so a value that was not written back would show.
    const double expected = 1.0 + std::sqrt(2.0) / 2.0;
    EXPECT_NEAR(plug(cloth, "thickness").asDouble(), expected, 1e-12);
    EXPECT_NEAR(plug(cloth, "proximityCriterion").asDouble(), expected, 1e-12);
    // With the override on, the typed thickness is the user's and must survive the evaluation.
    ASSERT_TRUE(run("setAttr cloth.overrideThickness 1; setAttr cloth.thickness 7"));
    evaluateSettingsAndMaterials();
    EXPECT_EQ(plug(cloth, "thickness").asDouble(), 7.0);
}

// Each map lands at its cloth's offset; a map one cloth holds at another length is not handed over.
TEST_F(SolverInputsTest, MapsAreHandedOverOnlyWhenEveryClothFits) {
    const MObject first = addGridCloth(10, 10, 1.0, 0, "first");
    const MObject second = addGridCloth(10, 5, 1.0, 1, "second");
    setDoubles(plug(first, "densityMap"), std::vector<double>(100, 1.0));
    setDoubles(plug(second, "densityMap"), std::vector<double>(50, 0.5));
    // Past the build that follows the first one.
    build();
    evaluateSettingsAndMaterials();
    // The first cloth fills entries 0 to 99 and the second 100 to 149.
    std::vector<double> expected(100, 1.0);
    expected.resize(150, 0.5);
    EXPECT_EQ(core().densityMap, expected);
    // The lengths 99 and 51 still add up to 150, so a check of the total would let them pass; each
    // map has to be compared with its own cloth. The 0.25 would show up in the core if it were
    // handed over.
    setDoubles(plug(first, "densityMap"), std::vector<double>(99, 0.25));
    setDoubles(plug(second, "densityMap"), std::vector<double>(51, 0.25));
    evaluateSettingsAndMaterials();
    EXPECT_EQ(core().densityMap, expected);
}

TEST_F(SolverInputsTest, FieldsSumPerVertexAndForcesPassAsSummed) {
    const MObject first = addGridCloth(3, 3, 1.0, 0, "first");
    const MObject second = addGridCloth(2, 2, 1.0, 1, "second");
    feedVectors(plug(second, "velocityField").elementByLogicalIndex(0),
                std::vector<MVector>(4, MVector(1, 0, 0)));
    feedVectors(plug(second, "velocityField").elementByLogicalIndex(1),
                std::vector<MVector>(4, MVector(0, 2, 0)));
    // Three vectors for four vertices do not fit, so this field is left out whole and no z of 9
    // turns up in the sums.
    feedVectors(plug(second, "velocityField").elementByLogicalIndex(2),
                std::vector<MVector>(3, MVector(0, 0, 9)));
    feedVectors(plug(first, "externalForce").elementByLogicalIndex(0),
                std::vector<MVector>(9, MVector(0, 0, 3)));
    gatherFields();
    EXPECT_EQ(velocityOf(0), MVector::zero);
    // Vertex 9 is the second cloth's first, after the nine of the first cloth. Its two fitting
    // fields sum to (1, 2, 0), and velocities are multiplied by 100.
    EXPECT_EQ(velocityOf(9), MVector(100, 200, 0));
    EXPECT_EQ(velocityOf(12), MVector(100, 200, 0));
    const std::vector<double>& force = core().externalForce.current;
    // Nine and four vertices of three doubles each make 39, so the cloth without a force has its
    // place in the array too, filled with zeros.
    ASSERT_EQ(force.size(), 39u);
    EXPECT_EQ(force[2], 3.0);
    EXPECT_EQ(force[27 + 2], 0.0);
}

// Velocities only turn with the reference frame: its offset adds no wind.
TEST_F(SolverInputsTest, FieldVelocitiesTurnWithTheReferenceFrame) {
    const MObject cloth = addGridCloth(2, 2, 1.0, 0, "cloth");
    const MObject still = addGridCloth(2, 2, 1.0, 1, "still");
    feedVectors(plug(cloth, "velocityField").elementByLogicalIndex(0),
                std::vector<MVector>(4, MVector(1, 0, 0)));
    MMatrix translation;
    // Maya multiplies row vectors from the left, so the translation stands in the last row.
    translation[3][0] = 5.0;
    connectReferenceTransform(translation);
    gatherFields();
    EXPECT_EQ(velocityOf(0), MVector(100, 0, 0));
    // Vertex 4 starts the second cloth, which has no field; a frame that leaked its offset into
    // velocities would show here.
    EXPECT_EQ(velocityOf(4), MVector::zero);
    EXPECT_TRUE(solver().referenceConnected);

    MMatrix quarterTurn;
    // The first row is where the x axis goes, so this matrix turns (1, 0, 0) into (0, 1, 0), which
    // becomes (0, 100, 0) after scaling. The offset of 5 stays in to show that it still adds
    // nothing.
    quarterTurn[0][0] = 0.0;
    quarterTurn[0][1] = 1.0;
    quarterTurn[1][0] = -1.0;
    quarterTurn[1][1] = 0.0;
    quarterTurn[3][0] = 5.0;
    ASSERT_TRUE(plug(wfhost::findNode("frame"), "placement").setValue(MFnMatrixData().create(quarterTurn)));
    gatherFields();
    EXPECT_EQ(velocityOf(0), MVector(0, 100, 0));
    EXPECT_TRUE(plug(still, "active").asBool());
}

// The frame's own velocity is removed while both plugs are connected.
TEST_F(SolverInputsTest, ReferenceVelocityIsRemovedOnlyWithAConnectedFrame) {
    addGridCloth(2, 2, 1.0, 0, "cloth");
    const MObject mover = create("transform", "mover");
    ASSERT_TRUE(run("setAttr mover.translate 1 0 0; setAttr solver.referenceTransformVelocityScale 2"));
    ASSERT_TRUE(
        wfhost::connectPlugs(plug(mover, "translate"), plug(solverNode, "referenceTransformVelocity")));
    gatherFields();
    EXPECT_EQ(velocityOf(0), MVector::zero);
    // An identity frame turns nothing, so only the connection itself makes the difference.
    connectReferenceTransform(MMatrix());
    gatherFields();
    // The mover's 1 times the scale of 2 is subtracted as it is, without the factor of 100 that
    // field velocities get. The cloth needs no field of its own for this.
    EXPECT_EQ(velocityOf(3), MVector(-2, 0, 0));
}

// A pattern-made cloth takes one material per pattern: the pattern's material node, else its own.
TEST_F(SolverInputsTest, PatternsTakeTheirMaterialNodesInPatternOrder) {
    const MObject garment = create("wfDiscretizer", "garment");
    for (int p = 0; p < 3; ++p) {
        const std::string name = "panel" + std::to_string(p);
        const double x = 30.0 * p;
        const std::vector<MPoint> corners{{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}};
        create("wfPattern", name.c_str());
        for (std::size_t k = 0; k < 4; ++k) {
            const std::string curve = name + "c" + std::to_string(k);
            // Each side runs to the next corner, and the modulo takes the fourth back to corner 0,
            // so the outline closes.
            ASSERT_TRUE(plug(create("nurbsCurve", curve.c_str()), "create")
                            .setValue(polylineCurve({corners[k], corners[(k + 1) % 4]})));
            ASSERT_TRUE(run("connectAttr " + curve + ".worldSpace[0] " + name + ".inputCurve[" +
                            std::to_string(k) + "]"));
        }
        ASSERT_TRUE(run("connectAttr " + name + ".output garment.inputPattern[" + std::to_string(p) + "]"));
    }
    const MObject property = create("wfProperty", "silk");
    // Given to the middle pattern, so a list in the wrong order would not read 0.2, 0.05, 0.2.
    ASSERT_TRUE(run("setAttr silk.density 50; connectAttr silk.message panel1.materialProperty"));
    const MObject cloth = connectCloth(garment, 0, "dress");
    ASSERT_TRUE(run("setAttr dress.density 200"));
    evaluateSettingsAndMaterials();
    ASSERT_EQ(solver().clothEntries.size(), 1u);
    EXPECT_EQ(solver().clothEntries[0].mode, 0);
    const std::vector<MaterialInput>& materials = core().materialInputs;
    ASSERT_EQ(materials.size(), 3u);
    EXPECT_DOUBLE_EQ(materials[0].density, 0.2);
    EXPECT_DOUBLE_EQ(materials[1].density, 0.05);
    EXPECT_DOUBLE_EQ(materials[2].density, 0.2);
    // A pattern taken away since the build leaves the garment a material short: the old list stays.
    evaluateSettingsAndMaterials();
    ASSERT_TRUE(run("disconnectAttr panel2.output garment.inputPattern[2]"));
    // A fresh list would carry 0.1, so the 0.2 found below can only be the old one.
    ASSERT_TRUE(run("setAttr dress.density 100"));
    // Reads the materials without going through a build, which would take in the smaller garment
    // and hide the mismatch.
    evaluate([](SolverProbe& probe, MDataBlock& block) { probe.readClothMaterials(block); });
    ASSERT_EQ(core().materialInputs.size(), 3u);
    EXPECT_DOUBLE_EQ(core().materialInputs[0].density, 0.2);
    EXPECT_TRUE(plug(property, "density").asDouble() == 50.0 && !cloth.isNull());
}

} // namespace
