/*
 * Feeds malformed input to the solver facade and checks that the calls and the time steps after
 * them still end in a defined way. Builder functions return lists of cases, each a name, a
 * deferred call and an expected number of message lines. `expectHandled` replays each case through
 * `run` at each thread count; `run` prepares a fresh sheet, applies the input under stderr
 * capture, steps, and returns an `Outcome` to compare. The sheet must be set up before a case is
 * applied, because the record helpers read positions and counts from the live API. No solver state
 * passes from one run to the next.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "solver/ClothSolver.h"
#include "solver/wfSolverAPI.h"
#include "tests/solver/NumericTestSupport.h"
#include "tests/solver/TestMeshes.h"

// Every input door of the facade, given what a scene can hand it by mistake: indices outside the mesh,
// vectors one value short or long, a second set-up of a smaller mesh under the old records, and values
// that are not finite numbers.

namespace {

// A 4 x 4 sheet has vertices 0 to 15, so 16 is the first index past the end. The 3 x 3 sheet of
// the second set-up has only 0 to 8, so an index such as 15 is valid before it and outside after
// it.
constexpr int kSide = 4;
constexpr int kVertices = kSide * kSide;
constexpr int kSmallSide = 3;
constexpr int kSteps = 3;

using Apply = std::function<void(wfSolverAPI&)>;

// One case. The call is stored rather than made, since it runs once per thread count, each time on
// a new API object.
struct InvalidInput {
    // Printed with each failed expectation, as it is the only thing that tells the cases of one
    // loop apart.
    std::string name;
    Apply apply;
    // Lines the inputs write on the standard error stream.
    int messageLines = 0;
};

MaterialInput sheetMaterial() {
    MaterialInput material;
    material.density = 1.0;
    material.stretch = 10.0;
    material.shear = 1.0;
    material.bend = 1e-3;
    material.gravity[1] = -9.8;
    return material;
}

// Also serves as the second set-up in `underASmallerMesh`, so it must work on an API that already
// holds a mesh and records. The mesh comes first; if it is refused, neither the time step nor the
// materials are touched.
bool prepare(wfSolverAPI& api, int side) {
    if (!api.setupMesh(mergedSheet(side, side))) {
        return false;
    }
    api.setTimeStep(0.01);
    return api.setMaterials({sheetMaterial()});
}

// The current positions of the vertices as targets; an index outside the mesh gets the origin.
std::vector<double> targetsAtRest(const wfSolverAPI& api, const std::vector<int>& vertices) {
    std::vector<double> targets;
    for (const int v : vertices) {
        // Keeps the helper's own read in bounds, so that the bad index reaches the API instead of
        // failing here. The result still has three values per entry, which leaves the index as the
        // only thing wrong with the record.
        const bool inMesh = v >= 0 && v < api.getVertexCount();
        for (int axis = 0; axis < 3; ++axis) {
            targets.push_back(inMesh ? api.getPositions()[3 * v + axis] : 0.0);
        }
    }
    return targets;
}

// An active constraint holding the vertices where they are now. With valid indices it is a
// well-formed record, so a case changes just the part it is about.
ConstraintInput pin(const wfSolverAPI& api, std::vector<int> vertices, bool soft = false) {
    ConstraintInput record;
    record.active = true;
    record.enableCollision = false;
    record.soft = soft;
    record.stiffness = 0.5;
    record.damping = 0.1;
    // The targets have to be computed before the next line moves `vertices` away; in the other
    // order they would be built from a moved-from list.
    record.targets = targetsAtRest(api, vertices);
    record.vertexIndices = std::move(vertices);
    return record;
}

// Either end may be -1, which stands for an anchor point and is expected to pass without a
// message; an end equal to the vertex count is expected to give one.
SpringInput spring(int first, int second) {
    SpringInput record;
    record.active = true;
    record.vertex1 = first;
    record.vertex2 = second;
    record.stretchStiffness = record.compressionStiffness = 5.0;
    record.damping = 0.1;
    record.restLength = 0.2;
    return record;
}

// The vertex and the three corners are stored unchecked, so a case can put its bad index in either
// place, as in `attach(-1, 5, 6, 9)` and `attach(0, 5, 6, n)`.
AttachSpringInput attach(int vertex, int corner0, int corner1, int corner2) {
    AttachSpringInput record;
    record.active = true;
    record.vertex = vertex;
    record.triangle[0] = corner0;
    record.triangle[1] = corner1;
    record.triangle[2] = corner2;
    record.baryB = record.baryC = 1.0 / 3.0;
    record.stiffness = 5.0;
    record.damping = 0.1;
    return record;
}

// Goal vertices first .. first + count - 1 drawn to where they are, by `method`.
GoalInput goal(const wfSolverAPI& api, int first, int count, std::int16_t method = 0) {
    GoalInput record;
    record.active = true;
    record.strength = 10.0;
    record.damping = 0.1;
    record.attractionMethod = method;
    record.firstVertex = first;
    // The vertices are looked up one at a time so that a range may hang over either end of the
    // mesh. First vertex 13 with count 4 covers 13 to 16: three real positions and the origin for
    // 16, twelve values in all.
    for (int i = 0; i < count; ++i) {
        const std::vector<double> at = targetsAtRest(api, {first + i});
        record.goalPositions.insert(record.goalPositions.end(), at.begin(), at.end());
    }
    // One value per goal vertex in each map, the length the one-short and one-long cases then
    // depart from.
    record.strengthMap = record.dampingMap = record.forceLimitMap = std::vector<double>(count, 1.0);
    return record;
}

// The whole sheet's rest shape from its own positions.
RestShapeInput restShape(const wfSolverAPI& api) {
    const ClothSolver& solver = *api.clothSolver();
    RestShapeInput record;
    record.preserveStretch = record.preserveBending = true;
    // The counts cover the whole mesh, so there is no slack: a triangle offset of 1, or one bend
    // more, already reaches past the end.
    record.triangleCount = solver.triangleCount;
    record.bendCount = solver.bendCount;
    record.restPositions.assign(api.getPositions(), api.getPositions() + 3 * api.getVertexCount());
    return record;
}

// Builds the record when the case runs, not when the list is made, because it needs the mesh of
// that run. `change` also gets the solver, for edits that depend on its counts, such as `bendCount
// + 1`.
template <typename Change> Apply withRestShape(Change change) {
    return [change](wfSolverAPI& api) {
        RestShapeInput record = restShape(api);
        change(record, *api.clothSolver());
        api.setRestShapes({record});
    };
}

// Goal vertices 4 .. 7 drawn to where they are, changed by `change`.
template <typename Change> Apply withGoal(Change change) {
    // Vertices 4 to 7 lie well inside the 16 of the sheet, so the edit made by `change` is the
    // only fault in the record.
    return [change](wfSolverAPI& api) {
        GoalInput record = goal(api, 4, 4);
        change(record);
        api.setGoals({record});
    };
}

using MapSetter = bool (wfSolverAPI::*)(const std::vector<double>&);
// Member pointers let one loop cover all of these setters, both for wrong lengths and for values
// that are not finite. The collision region map is handled apart because it takes integers.
const std::pair<const char*, MapSetter> kMapSetters[] = {
    {"air drag", &wfSolverAPI::setAirDragMap},
    {"field", &wfSolverAPI::setFieldMap},
    {"friction", &wfSolverAPI::setFrictionMap},
    {"density", &wfSolverAPI::setDensityMap},
    {"stretch", &wfSolverAPI::setStretchMap},
    {"compression", &wfSolverAPI::setCompressionMap},
    {"stretch damp", &wfSolverAPI::setStretchDampMap},
    {"shear", &wfSolverAPI::setShearMap},
    {"bend", &wfSolverAPI::setBendMap},
    {"bend damp", &wfSolverAPI::setBendDampMap},
    {"plasticity", &wfSolverAPI::setPlasticityMap},
    {"wrinkle", &wfSolverAPI::setWrinkleMap},
    {"rubber", &wfSolverAPI::setRubberMap},
    {"self collision", &wfSolverAPI::setSelfCollisionMap},
    {"solid collision", &wfSolverAPI::setSolidCollisionMap},
    {"solution", &wfSolverAPI::setSolutionMap},
    {"soft constraint", &wfSolverAPI::setSoftConstraintMap},
    {"proximity criterion", &wfSolverAPI::setProximityCriterionMap},
    {"thickness", &wfSolverAPI::setThicknessMap},
    {"pressure", &wfSolverAPI::setPressureMap},
    {"gravity", &wfSolverAPI::setGravityMap},
    {"viscous damp", &wfSolverAPI::setViscousDampMap},
    {"length scale", &wfSolverAPI::setLengthScaleMap},
};

// What the solver holds after the inputs and the steps.
struct Outcome {
    std::vector<double> positions;
    std::string messages;
    int completedSteps = 0;
};

// Runs one case from a new API object to its final positions. `side` is the size of the first
// sheet only; the case itself may replace it by a smaller one.
Outcome run(const Apply& apply, int side, int steps) {
    Outcome outcome;
    wfSolverAPI api;
    EXPECT_TRUE(prepare(api, side));
    // Capture starts after the set-up, so only lines written by the case and by the steps are
    // counted. It must be ended below before another run begins, as GoogleTest allows one stderr
    // capture at a time.
    testing::internal::CaptureStderr();
    apply(api);
    StepStats stats;
    for (int k = 0; k < steps; ++k) {
        // Adds up the return values, 1 being a completed step, so the total equals `steps` only if
        // none failed. Steps a case takes itself through `advanceFrame` are not part of it.
        outcome.completedSteps += api.advance(stats);
    }
    outcome.messages = testing::internal::GetCapturedStderr();
    // The vertex count is read again here because the case may have set up a smaller mesh: 27
    // values are copied after a change to 3 x 3, not 48.
    outcome.positions.assign(api.getPositions(), api.getPositions() + 3 * api.getVertexCount());
    return outcome;
}

// Runs every case on a sheet of side x side vertices, `steps` steps, at each thread count: every step
// completes, the results agree bit for bit, and, when asked, the positions stay finite and the inputs write
// the expected number of lines.
void expectHandled(const std::vector<InvalidInput>& cases, bool finite, int side = kSide,
                   int steps = kSteps) {
    for (const InvalidInput& c : cases) {
        const auto outcomes = atEachThreadCount([&] { return run(c.apply, side, steps); });
        for (const Outcome& outcome : outcomes) {
            EXPECT_EQ(outcome.completedSteps, steps) << c.name;
            // Bits are compared because positions may hold NaN in the non-finite cases, and NaN
            // never equals itself under `==`.
            EXPECT_TRUE(sameBits(outcome.positions, outcomes[0].positions)) << c.name;
        }
        // Off for the non-finite cases, where positions may stop being finite and the number of
        // messages is left open; completion and agreement between thread counts are still
        // required.
        if (finite) {
            const std::vector<double>& x = outcomes[0].positions;
            EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](double value) { return std::isfinite(value); }))
                << c.name;
            // Counts newlines, so a message spread over two lines counts as two. An unexpected
            // line fails the case just as a missing one does.
            EXPECT_EQ(std::count(outcomes[0].messages.begin(), outcomes[0].messages.end(), '\n'),
                      c.messageLines)
                << c.name << ":\n"
                << outcomes[0].messages;
        }
    }
}

// Cases of one value short and one value long for a setter that takes one vector of `length` values.
void addWrongLengths(std::vector<InvalidInput>& cases, const std::string& name, int length,
                     const std::function<void(wfSolverAPI&, const std::vector<double>&)>& set,
                     int messageLines = 0) {
    // For a length of 16 this gives vectors of 15 and 17 values. The filler 0.5 is an ordinary
    // number, so the length is the only thing wrong. The lambda copies `set` and `length`, since
    // it runs long after this function has returned.
    for (const int delta : {-1, 1}) {
        cases.push_back({name + (delta < 0 ? " one short" : " one long"),
                         [=](wfSolverAPI& api) { set(api, std::vector<double>(length + delta, 0.5)); },
                         messageLines});
    }
}

// The message counts are part of what is tested and are not uniform. A surplus value in rest
// positions, goal positions or a goal map is expected to pass silently. A missing one is expected
// to give a line for rest positions and goal maps, but none for goal positions.
std::vector<InvalidInput> indexAndLengthCases() {
    const int n = kVertices;
    std::vector<InvalidInput> cases = {
        {"constraint entry -1",
         [](wfSolverAPI& api) {
             // A valid vertex stands beside the bad one, so the record mixes both; one line is
             // expected for it.
             api.setConstraints({pin(api, {5, -1})});
         },
         1},
        {"constraint entry N",
         [=](wfSolverAPI& api) {
             api.setConstraints({pin(api, {5, n})});
         },
         1},
        {"soft constraint entry N",
         [=](wfSolverAPI& api) {
             api.setConstraints({pin(api, {5, n}, true)});
         },
         1},
        {"spring end -1 is an anchor", [](wfSolverAPI& api) { api.setSprings({spring(-1, 5)}); }, 0},
        {"spring end N", [=](wfSolverAPI& api) { api.setSprings({spring(5, n)}); }, 1},
        {"attach spring vertex -1", [](wfSolverAPI& api) { api.setAttachSprings({attach(-1, 5, 6, 9)}); }, 1},
        {"attach spring corner N", [=](wfSolverAPI& api) { api.setAttachSprings({attach(0, 5, 6, n)}); }, 1},
        {"goal first vertex -1", [](wfSolverAPI& api) { api.setGoals({goal(api, -1, 4)}); }, 1},
        {"goal reaching vertex N", [=](wfSolverAPI& api) { api.setGoals({goal(api, n - 3, 4)}); }, 1},
        {"rest shape vertex offset -1",
         withRestShape([](RestShapeInput& record, const ClothSolver&) { record.vertexOffset = -1; }), 1},
        {"rest shape vertex offset N",
         withRestShape([=](RestShapeInput& record, const ClothSolver&) { record.vertexOffset = n; }), 1},
        {"rest shape triangle offset -1",
         withRestShape([](RestShapeInput& record, const ClothSolver&) { record.triangleOffset = -1; }), 1},
        {"rest shape triangles up to T",
         withRestShape([](RestShapeInput& record, const ClothSolver&) { record.triangleOffset = 1; }), 1},
        {"rest shape bend offset -1",
         withRestShape([](RestShapeInput& record, const ClothSolver&) { record.bendOffset = -1; }), 1},
        {"rest shape bends up to B", withRestShape([](RestShapeInput& record, const ClothSolver& solver) {
             record.bendCount = solver.bendCount + 1;
         }),
         1},
        {"rest positions one short",
         withRestShape([](RestShapeInput& record, const ClothSolver&) { record.restPositions.pop_back(); }),
         1},
        {"rest positions one long", withRestShape([](RestShapeInput& record, const ClothSolver&) {
             record.restPositions.push_back(0.0);
         }),
         0},
        {"goal positions one short", withGoal([](GoalInput& record) { record.goalPositions.pop_back(); }), 0},
        {"goal positions one long", withGoal([](GoalInput& record) { record.goalPositions.push_back(0.0); }),
         0},
        {"goal map one short", withGoal([](GoalInput& record) { record.dampingMap.pop_back(); }), 1},
        {"goal map one long", withGoal([](GoalInput& record) { record.forceLimitMap.push_back(1.0); }), 0},
        {"contact state of vertex -1 and N",
         [=](wfSolverAPI& api) {
             // Queries are covered too: an index outside the mesh has to answer 0, with no
             // message.
             EXPECT_EQ(api.getVertexContactState(-1), 0);
             EXPECT_EQ(api.getVertexContactState(n), 0);
         },
         0},
        {"no material record", [](wfSolverAPI& api) { EXPECT_FALSE(api.setMaterials({})); }, 1},
        {"sub-step count -1",
         [](wfSolverAPI& api) {
             StepStats stats;
             StateSequence states;
             // A negative sub-step count must still make the frame return 1, and the ordinary
             // steps that follow must complete as well.
             EXPECT_EQ(api.advanceFrame(stats, -1, states), 1);
         },
         0},
    };
    // Constraint targets that do not hold three values per entry: the term skips the record silently.
    for (const int delta : {-1, 1}) {
        cases.push_back({delta < 0 ? "constraint targets one short" : "constraint targets one long",
                         [=](wfSolverAPI& api) {
                             ConstraintInput record = pin(api, {5});
                             // The three targets of the single pin become two or four. Adding -1
                             // to the unsigned size wraps around to the intended 2.
                             record.targets.resize(record.targets.size() + delta, 0.0);
                             api.setConstraints({record});
                         },
                         0});
    }
    // The velocity field and external force setters are called without looking at a result; what
    // is checked is that they write nothing and that the steps stay finite. The calls after them
    // must report the refusal themselves.
    addWrongLengths(cases, "velocity field", 3 * n,
                    [](wfSolverAPI& api, const std::vector<double>& v) { api.setVelocityField(v); });
    addWrongLengths(cases, "external force", 3 * n,
                    [](wfSolverAPI& api, const std::vector<double>& v) { api.setExternalForce(v); });
    addWrongLengths(cases, "initial pose", 3 * n, [](wfSolverAPI& api, const std::vector<double>& v) {
        EXPECT_FALSE(api.setInitialPose(v));
    });
    // A saved state holds twelve values per vertex, so the lengths tried are 191 and 193.
    addWrongLengths(cases, "restored state", 12 * n, [](wfSolverAPI& api, const std::vector<double>& v) {
        EXPECT_EQ(api.restoreState(v), 0);
    });
    addWrongLengths(cases, "strain positions", 3 * n, [](wfSolverAPI& api, const std::vector<double>& v) {
        EXPECT_FALSE(api.calcStrainEnergy(v));
    });
    // The lambda below copies the setter under its own name because a structured binding cannot be
    // captured directly in C++17.
    for (const auto& [name, setter] : kMapSetters) {
        addWrongLengths(cases, std::string(name) + " map", n,
                        [setter = setter](wfSolverAPI& api, const std::vector<double>& v) {
                            EXPECT_FALSE((api.*setter)(v));
                        });
    }
    // Only the size of `v` is used; the region map gets as many integers, all 1.
    addWrongLengths(cases, "collision region map", n, [](wfSolverAPI& api, const std::vector<double>& v) {
        EXPECT_FALSE(api.setCollisionRegionMap(std::vector<int>(v.size(), 1)));
    });
    return cases;
}

// Records that fit the first sheet, then a second set-up of a smaller sheet with its materials and
// collision maps, as a rebuild would send them.
Apply underASmallerMesh(Apply setRecords, int smallSide = kSmallSide) {
    // The order is the point: the records are accepted against the larger mesh, then the mesh
    // shrinks under them. Both captures are copies, as the returned call outlives its arguments.
    return [setRecords, smallSide](wfSolverAPI& api) {
        setRecords(api);
        // A failed assertion leaves only this lambda; `run` goes on to step and report the rest.
        ASSERT_TRUE(prepare(api, smallSide));
        // Sized for the new mesh, nine values for 3 x 3, since a map of the old length would be
        // refused.
        const std::vector<double> everywhere(smallSide * smallSide, 1.0);
        ASSERT_TRUE(api.setSelfCollisionMap(everywhere));
        ASSERT_TRUE(api.setSolidCollisionMap(everywhere));
    };
}

// No message count is given, so each case expects silence: the records were valid when they were
// set, and skipping them later must not write anything.
std::vector<InvalidInput> smallerMeshCases() {
    const int last = kVertices - 1;
    return {
        {"constraints", underASmallerMesh([=](wfSolverAPI& api) {
             // Vertex 5 still exists in the nine-vertex sheet and 15 does not, so one record is
             // left partly inside the mesh.
             api.setConstraints({pin(api, {5, last})});
         })},
        {"soft constraints", underASmallerMesh([=](wfSolverAPI& api) {
             api.setConstraints({pin(api, {1, last}, true)});
         })},
        {"springs", underASmallerMesh([=](wfSolverAPI& api) { api.setSprings({spring(1, last)}); })},
        {"attach springs",
         underASmallerMesh([=](wfSolverAPI& api) { api.setAttachSprings({attach(last, 5, 6, 9)}); })},
        {"goals", underASmallerMesh([=](wfSolverAPI& api) {
             // Vertices 12 to 15 all fall outside the smaller sheet. The three records differ only
             // in attraction method, so each method meets the stale range.
             api.setGoals({goal(api, last - 3, 4, 0), goal(api, last - 3, 4, 1), goal(api, last - 3, 4, 2)});
         })},
        {"rest shapes", underASmallerMesh([](wfSolverAPI& api) { api.setRestShapes({restShape(api)}); })},
        {"fields", underASmallerMesh([](wfSolverAPI& api) {
             // 48 values each, against the 27 that the smaller sheet would take.
             api.setVelocityField(std::vector<double>(3 * kVertices, 1.0));
             api.setExternalForce(std::vector<double>(3 * kVertices, 0.1));
         })},
        {"keyed lists, blended in a frame",
         [=](wfSolverAPI& api) {
             // The wrapped call is made at once, so the mesh has already shrunk when the frame
             // below runs its two sub-steps. Interpolation is on only while the two lists are set,
             // and both name vertex 15, which is gone by then.
             underASmallerMesh([=](wfSolverAPI& larger) {
                 larger.setInterpolateInputs(true);
                 larger.setConstraints({pin(larger, {last})});
                 larger.setSprings({spring(1, last)});
                 larger.setInterpolateInputs(false);
             })(api);
             StepStats stats;
             StateSequence states;
             EXPECT_EQ(api.advanceFrame(stats, 2, states), 1);
         }},
    };
}

// Builds the same set of cases for NaN and for each infinity. The three are worth separate runs
// because they take different branches: any ordered comparison with NaN is false, while the
// infinities compare as larger or smaller than every finite number.
std::vector<InvalidInput> nonFiniteCases() {
    std::vector<InvalidInput> cases;
    for (const double value :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
          -std::numeric_limits<double>::infinity()}) {
        const std::string of = " " + std::to_string(value);
        // Captures by reference, which is fine because it is used only within this pass of the
        // loop. The calls handed to it capture by value, as they run after the loop has ended.
        const auto add = [&](const std::string& name, Apply apply) { cases.push_back({name + of, apply}); };
        add("constraint target", [=](wfSolverAPI& api) {
            ConstraintInput record = pin(api, {5});
            record.targets[1] = value;
            api.setConstraints({record});
        });
        add("soft constraint stiffness", [=](wfSolverAPI& api) {
            ConstraintInput record = pin(api, {5}, true);
            record.stiffness = value;
            api.setConstraints({record});
        });
        add("spring stiffness, anchor and rest length", [=](wfSolverAPI& api) {
            // The end given as -1 makes this an anchored spring, so the bad anchor coordinate is
            // in use. The three springs carry one bad value each, so none hides another.
            SpringInput anchored = spring(5, -1);
            anchored.anchor[1] = value;
            SpringInput stiff = spring(1, 6);
            stiff.stretchStiffness = value;
            SpringInput rest = spring(2, 7);
            rest.restLength = value;
            api.setSprings({anchored, stiff, rest});
        });
        add("attach spring weights and stiffness", [=](wfSolverAPI& api) {
            AttachSpringInput weighted = attach(0, 5, 6, 9);
            weighted.baryB = value;
            AttachSpringInput stiff = attach(3, 6, 7, 10);
            stiff.stiffness = value;
            api.setAttachSprings({weighted, stiff});
        });
        add("goal strength and positions", [=](wfSolverAPI& api) {
            std::vector<GoalInput> records;
            // Each attraction method gets two records on separate vertices: 0 to 3 with the bad
            // strength, 4 to 7 with a bad position. Entry 4 is the second coordinate of the second
            // goal, which belongs to vertex 5. The force limit is switched on there so that the
            // bad pull meets the limit too.
            for (std::int16_t method = 0; method < 3; ++method) {
                GoalInput strong = goal(api, 0, 4, method);
                strong.strength = value;
                GoalInput placed = goal(api, 4, 4, method);
                placed.goalPositions[4] = value;
                placed.enableForceLimit = true;
                placed.forceLimit = 1.0;
                records.insert(records.end(), {strong, placed});
            }
            api.setGoals(records);
        });
        add("rest positions", withRestShape([=](RestShapeInput& record, const ClothSolver&) {
                record.restPositions[7] = value;
            }));
        add("velocity field", [=](wfSolverAPI& api) {
            std::vector<double> field(3 * kVertices, 0.0);
            field[5] = value;
            api.setVelocityField(field);
        });
        add("external force", [=](wfSolverAPI& api) {
            std::vector<double> forces(3 * kVertices, 0.0);
            forces[5] = value;
            api.setExternalForce(forces);
        });
        add("reference acceleration",
            [=](wfSolverAPI& api) { api.setReferenceAcceleration(0.0, value, 0.0); });
        // Replaces the 0.01 from `prepare`, so all the following steps run with this value.
        add("time step", [=](wfSolverAPI& api) { api.setTimeStep(value); });
        add("settings", [=](wfSolverAPI& api) {
            SolverParameters settings;
            settings.cgTolerance = value;
            settings.consistentDampingFactor = value;
            settings.lengthScale = value;
            api.setParameters(settings);
        });
        add("material", [=](wfSolverAPI& api) {
            MaterialInput material = sheetMaterial();
            material.density = value;
            material.stretch = value;
            material.lengthScale = value;
            api.setMaterials({material});
        });
        for (const auto& [name, setter] : kMapSetters) {
            add(std::string(name) + " map", [=, setter = setter](wfSolverAPI& api) {
                std::vector<double> values(kVertices, 1.0);
                values[5] = value;
                (api.*setter)(values);
                // The materials are sent again so that they are also set with the bad map already
                // in place, not only before it.
                api.setMaterials({sheetMaterial()});
            });
        }
    }
    return cases;
}

} // namespace

TEST(wfSolverAPIInvalidInputTest, IndicesOutsideTheMeshAndWrongLengthsAreSkippedOrRefused) {
    expectHandled(indexAndLengthCases(), true);
}

TEST(wfSolverAPIInvalidInputTest, RecordsOfALargerMeshAreSkippedAfterASecondSetup) {
    expectHandled(smallerMeshCases(), true);
}

// The name states the whole claim: the positions themselves may become NaN or infinite, so the
// finite check is off.
TEST(wfSolverAPIInvalidInputTest, ValuesThatAreNotFiniteNumbersNeitherCrashNorHang) {
    expectHandled(nonFiniteCases(), false);
}

TEST(wfSolverAPIInvalidInputTest, SameBitsAtEveryThreadCountWhereTheLoopsRunInParallel) {
    // Enough vertices, and entries, for the vertex and record loops to share their work among threads.
    constexpr int kLargeSide = 33;
    // Lists the vertices when the case runs, since the API object does not exist while the cases
    // are being written down.
    const auto everyVertex = [](const wfSolverAPI& api) {
        std::vector<int> vertices(static_cast<std::size_t>(api.getVertexCount()));
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            vertices[v] = static_cast<int>(v);
        }
        return vertices;
    };
    const std::vector<InvalidInput> cases = {
        {"soft constraint on every vertex and on -1 and N",
         [=](wfSolverAPI& api) {
             std::vector<int> vertices = everyVertex(api);
             // Adds two bad entries, -1 and 1089, to a record of 1089 good ones. One line is
             // expected, so the message is per record, not per entry.
             vertices.insert(vertices.end(), {-1, api.getVertexCount()});
             api.setConstraints({pin(api, vertices, true)});
         },
         1},
        {"goals and pins of a larger mesh", underASmallerMesh(
                                                [=](wfSolverAPI& api) {
                                                    // Read before the second set-up, so it is 1089. The
                                                    // sheet then shrinks to 32 x 32, 1024 vertices: the
                                                    // goal range 0 to 1088 runs past its end, and the
                                                    // pin and the spring name vertex 1088, which no
                                                    // longer exists.
                                                    const int count = api.getVertexCount();
                                                    api.setConstraints({pin(api, {5, count - 1})});
                                                    api.setGoals({goal(api, 0, count, 2)});
                                                    api.setSprings({spring(1, count - 1)});
                                                },
                                                kLargeSide - 1)},
    };
    // One step is enough to run the loops over this many records, and it keeps the larger sheet
    // cheap.
    expectHandled(cases, true, kLargeSide, 1);
}
