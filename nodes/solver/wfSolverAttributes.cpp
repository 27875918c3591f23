// The solver shape's attributes in creation order and the outputs each input dirties.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/AttributeSpec.h"

#include <maya/MFnCompoundAttribute.h>

#include <vector>

// Builds the node's attribute interface when the host registers the type. A table pairs the
// address of each static handle with the description of its attribute; initialize walks it from
// top to bottom, fills the handle, adds the attribute to the node, and then declares which inputs
// dirty which outputs. The handles are null until that walk reaches their row, so a compound has
// to stand below its children, and the dirty relations have to come after the whole walk. A
// refused addition marked as examined ends the work early, with the later handles still null and
// no relation declared.
MObject wfSolver::active;
MObject wfSolver::cgAccuracy;
MObject wfSolver::maxCGIteration;
MObject wfSolver::localSimulationAttribute;
MObject wfSolver::simpleSubsamplingAttribute;
MObject wfSolver::partialResimulationAttribute;
MObject wfSolver::timeScaleAttribute;
MObject wfSolver::frameSamplesAttribute;
MObject wfSolver::lengthScale;
MObject wfSolver::showVertexStatus;
MObject wfSolver::showInternalMesh;
MObject wfSolver::gravity;
MObject wfSolver::solverStatistics;
MObject wfSolver::currentTimeAttribute;
MObject wfSolver::startTimeAttribute;
MObject wfSolver::collider;
MObject wfSolver::spring;
MObject wfSolver::selfCollision;
MObject wfSolver::solidCollision;
MObject wfSolver::sharpFeature;
MObject wfSolver::selfRecovery;
MObject wfSolver::selfContinuous;
MObject wfSolver::proximityForce;
MObject wfSolver::sharpFeatureForce;
MObject wfSolver::overrideContactThreshold;
MObject wfSolver::contactThreshold;
MObject wfSolver::overrideProximityCriterion;
MObject wfSolver::proximityCriterion;
MObject wfSolver::selfColorMap;
// The field data attributes are created in the order mass, position, velocity, time step, but the
// compound takes them as position, velocity, mass, time step. The first order follows the table's
// rows, the second the child list and the late addition in initialize.
MObject wfSolver::fieldDataMass;
MObject wfSolver::fieldDataPosition;
MObject wfSolver::fieldDataVelocity;
MObject wfSolver::fieldDeltaTime;
MObject wfSolver::fieldData;
MObject wfSolver::inputCloth;
MObject wfSolver::outputMesh;
MObject wfSolver::panelMeshOutputMode;
MObject wfSolver::consistentDamping;
MObject wfSolver::referenceFrameSamples;
MObject wfSolver::referenceTransform;
MObject wfSolver::referenceTransformAcceleration;
MObject wfSolver::referenceTransformVelocity;
MObject wfSolver::referenceTransformAccelerationScale;
MObject wfSolver::referenceTransformVelocityScale;
// The currentState and clothState groups mirror each other: an array compound of vertex count,
// sub-frame count and a double array. The first is an output that cannot be written, the second an
// input that cannot be read back, and neither is stored in the scene. A change to the layout of
// one probably belongs in the other too.
MObject wfSolver::currentStateNumVertices;
MObject wfSolver::currentStateNumSubframes;
MObject wfSolver::currentStateVector;
MObject wfSolver::currentState;
MObject wfSolver::clothStateNumVertices;
MObject wfSolver::clothStateNumSubframes;
MObject wfSolver::clothStateVector;
MObject wfSolver::clothState;
MObject wfSolver::postSimScript;
// Setting this input dirties the six outputs listed at the end of declareAffects. It is hidden and
// not stored, so its value does not survive a save.
MObject wfSolver::forceUpdate;

namespace {

using namespace AttributeFlag;

// One attribute to create: where its handle goes, what it is like, and which attributes become its
// children.
struct SolverAttributeRow {
    // An address rather than a handle, because the table is built while the handles are still
    // null. Initialize writes the created attribute through it, and the class's static member
    // receives it.
    MObject* handle;
    AttributeSpec spec;
    // Only these additions report and stop initialize when the host refuses them.
    bool additionExamined;
    // Pointers for the same reason: they are followed when the compound's own row is reached, by
    // which time the rows above have filled the handles. Unused places stay null, as all three do
    // for a row that is not a compound. There is room for three, so a fourth child has to be added
    // separately.
    std::array<const MObject*, 3> children{};
};

// Names for the last flag of a row, so that the table does not show a bare true or false.
constexpr bool kExamined = true;
constexpr bool kUnexamined = false;

// Limits with a lower bound and a soft maximum, the second limit staying empty. For example,
// atLeast(1, 10) on timeScale gives a minimum of 1 and a slider that ends at 10, while a larger
// number can still be typed. The minimum of 1 on timeScale and frameSamples also matters to the
// time step, which divides a frame by their product.
AttributeLimits atLeast(double minimum, double softMaximum) {
    return {minimum, std::nullopt, softMaximum};
}

// The order of the rows is the order of creation. A new compound goes below the rows of its
// children, or it would be handed null handles.
const std::vector<SolverAttributeRow>& solverAttributeRows() {
    using W = wfSolver;
    using K = AttributeKind;
    // Built at the first call and kept for the life of the plug-in. It stores addresses of static
    // members, which stay valid throughout, so building it needs no attribute to exist yet.
    static const std::vector<SolverAttributeRow> rows{
        {&W::active, {"active", "act", K::kBool, {1}, {}, kKeyable}, kExamined},
        {&W::cgAccuracy, {"cgAccuracy", "cgacc", K::kInt, {6}, atLeast(0, 9), kKeyable}, kExamined},
        {&W::maxCGIteration,
         {"maxCGIteration", "maxcg", K::kInt, {1000}, atLeast(0, 1000), kKeyable},
         kExamined},
        {&W::localSimulationAttribute,
         {"localSimulation", "local", K::kBool, {0}, {}, kNotReadable | kNotStorable},
         kExamined},
        {&W::simpleSubsamplingAttribute, {"simpleSubsampling", "sspl", K::kBool, {1}, {}, 0}, kExamined},
        {&W::partialResimulationAttribute,
         {"partialResimulation", "resim", K::kBool, {0}, {}, kKeyable},
         kExamined},
        {&W::timeScaleAttribute, {"timeScale", "ts", K::kInt, {1}, atLeast(1, 10), kKeyable}, kExamined},
        {&W::frameSamplesAttribute,
         {"frameSamples", "fs", K::kInt, {1}, atLeast(1, 10), kKeyable},
         kExamined},
        {&W::lengthScale, {"lengthScale", "lc", K::kDouble, {1.0}, atLeast(0, 100), 0}, kExamined},
        {&W::showVertexStatus, {"showVertexStatus", "vstat", K::kBool, {0}, {}, kKeyable}, kExamined},
        {&W::showInternalMesh, {"showInternalMesh", "internal", K::kBool, {0}, {}, kHidden}, kExamined},
        {&W::gravity, {"gravity", "gv", K::kDouble3, {0, -980, 0}, {}, kKeyable}, kExamined},
        {&W::solverStatistics, {"solverStatistics", "sst", K::kBool, {1}, {}, kKeyable}, kExamined},
        {&W::currentTimeAttribute, {"currentTime", "ct", K::kTime, {0}, {}, kNotStorable}, kExamined},
        {&W::startTimeAttribute, {"startTime", "sf", K::kTime, {0}, {}, 0}, kExamined},
        {&W::collider,
         {"collider",
          "col",
          K::kMesh,
          {},
          {},
          kArray | kIndexDoesNotMatter | kNotReadable | kNotStorable | kHidden},
         kExamined},
        {&W::spring,
         {"spring", "spr", K::kMessage, {}, {}, kArray | kIndexDoesNotMatter | kNotReadable},
         kUnexamined},
        {&W::selfCollision, {"selfCollision", "self", K::kBool, {0}, {}, kKeyable}, kUnexamined},
        {&W::solidCollision, {"solidCollision", "solid", K::kBool, {1}, {}, kKeyable}, kUnexamined},
        {&W::sharpFeature, {"sharpFeature", "sharp", K::kBool, {0}, {}, kKeyable}, kUnexamined},
        {&W::selfRecovery, {"selfRecovery", "recover", K::kBool, {1}, {}, kKeyable}, kUnexamined},
        {&W::selfContinuous, {"selfContinuous", "continuous", K::kBool, {1}, {}, kKeyable}, kUnexamined},
        {&W::proximityForce,
         {"proximityForce", "pf", K::kDouble, {10}, atLeast(0, 100), kKeyable},
         kExamined},
        {&W::sharpFeatureForce,
         {"sharpFeatureForce", "sff", K::kDouble, {10}, atLeast(0, 100), kKeyable},
         kExamined},
        {&W::overrideContactThreshold,
         {"overrideContactThreshold", "octd", K::kBool, {0}, {}, 0},
         kUnexamined},
        {&W::contactThreshold, {"contactThreshold", "ctd", K::kDouble, {0}, atLeast(0, 0.1), 0}, kExamined},
        {&W::overrideProximityCriterion,
         {"overrideProximityCriterion", "opcn", K::kBool, {0}, {}, 0},
         kUnexamined},
        {&W::proximityCriterion,
         {"proximityCriterion", "pcn", K::kDouble, {0}, atLeast(0, 0.1), 0},
         kUnexamined},
        {&W::selfColorMap, {"selfColorMap", "scmap", K::kIntArray, {}, {}, kHidden}, kUnexamined},
        {&W::fieldDataMass, {"fieldDataMass", "fdmass", K::kDoubleArray, {}, {}, kNotWritable}, kUnexamined},
        {&W::fieldDataPosition,
         {"fieldDataPosition", "fdpos", K::kVectorArray, {}, {}, kNotWritable},
         kUnexamined},
        {&W::fieldDataVelocity,
         {"fieldDataVelocity", "fdvel", K::kVectorArray, {}, {}, kNotWritable},
         kUnexamined},
        {&W::fieldDeltaTime, {"fieldDeltaTime", "fdt", K::kDouble, {0}, {}, kNotWritable}, kUnexamined},
        // The fourth child, fieldDeltaTime, joins in initialize.
        {&W::fieldData,
         {"fieldData", "fd", K::kCompound, {}, {}, kArray | kNotWritable},
         kUnexamined,
         {&W::fieldDataPosition, &W::fieldDataVelocity, &W::fieldDataMass}},
        {&W::inputCloth,
         {"inputCloth", "icloth", K::kBool, {0}, {}, kArray | kNotReadable | kNotStorable},
         kExamined},
        {&W::outputMesh, {"outputMesh", "out", K::kMesh, {}, {}, kNotWritable}, kExamined},
        {&W::panelMeshOutputMode, {"panelMeshOutputMode", "pmom", K::kInt, {0}, {}, 0}, kUnexamined},
        {&W::consistentDamping, {"consistentDamping", "cd", K::kBool, {0}, {}, kKeyable}, kUnexamined},
        {&W::referenceFrameSamples,
         {"referenceFrameSamples", "rfs", K::kInt, {1}, atLeast(1, 10), kKeyable},
         kUnexamined},
        {&W::referenceTransform, {"referenceTransform", "rtf", K::kMatrix, {}, {}, kHidden}, kUnexamined},
        {&W::referenceTransformAcceleration,
         {"referenceTransformAcceleration", "rtacc", K::kDouble3, {0, 0, 0}, {}, kHidden},
         kUnexamined},
        {&W::referenceTransformVelocity,
         {"referenceTransformVelocity", "rtvel", K::kDouble3, {0, 0, 0}, {}, kHidden},
         kUnexamined},
        {&W::referenceTransformAccelerationScale,
         {"referenceTransformAccelerationScale",
          "rtaccs",
          K::kDouble,
          {1},
          {std::nullopt, std::nullopt, 1, 0},
          0},
         kUnexamined},
        {&W::referenceTransformVelocityScale,
         {"referenceTransformVelocityScale",
          "rtvels",
          K::kDouble,
          {1},
          {std::nullopt, std::nullopt, 1, 0},
          0},
         kUnexamined},
        {&W::currentStateNumVertices,
         {"currentStateNumVertices", "csnv", K::kInt, {0}, {}, kNotWritable | kNotStorable},
         kExamined},
        {&W::currentStateNumSubframes,
         {"currentStateNumSubframes",
          "csns",
          K::kInt,
          {1},
          {1, std::nullopt, std::nullopt},
          kNotWritable | kNotStorable},
         kExamined},
        {&W::currentStateVector,
         {"currentStateVector", "csvec", K::kDoubleArray, {}, {}, kNotWritable | kNotStorable},
         kExamined},
        {&W::currentState,
         {"currentState", "cstate", K::kCompound, {}, {}, kArray | kNotWritable | kNotStorable},
         kExamined,
         {&W::currentStateNumVertices, &W::currentStateNumSubframes, &W::currentStateVector}},
        {&W::clothStateNumVertices,
         {"clothStateNumVertices", "clsnv", K::kInt, {0}, {}, kNotReadable | kNotStorable},
         kExamined},
        {&W::clothStateNumSubframes,
         {"clothStateNumSubframes",
          "clsns",
          K::kInt,
          {1},
          {1, std::nullopt, std::nullopt},
          kNotReadable | kNotStorable},
         kExamined},
        {&W::clothStateVector,
         {"clothStateVector", "clsvec", K::kDoubleArray, {}, {}, kNotReadable | kNotStorable},
         kExamined},
        {&W::clothState,
         {"clothState", "clstate", K::kCompound, {}, {}, kArray | kNotReadable | kNotStorable},
         kExamined,
         {&W::clothStateNumVertices, &W::clothStateNumSubframes, &W::clothStateVector}},
        {&W::postSimScript, {"postSimScript", "pss", K::kString, {}, {}, 0}, kExamined},
        {&W::forceUpdate, {"forceUpdate", "fu", K::kBool, {0}, {}, kNotStorable | kHidden}, kExamined},
    };
    return rows;
}

struct AffectsPair {
    const MObject& whenChanges;
    const MObject& isAffected;
};

// The inputs that dirty both the combined mesh and the states.
std::vector<const MObject*> frameInputs() {
    using W = wfSolver;
    // Solver settings such as gravity or cgAccuracy are absent: changing one does not dirty the
    // mesh or the states, and the new value is picked up at the next evaluation that something
    // else causes. An input added here affects both outputs, since both loops in declareAffects
    // use this list.
    return {&W::active,
            &W::inputCloth,
            &W::clothState,
            &W::currentTimeAttribute,
            &W::startTimeAttribute,
            &W::showInternalMesh,
            &W::panelMeshOutputMode,
            &W::localSimulationAttribute};
}

// Needs every attribute already added to the node, since the host relates attributes of the node
// type being initialized. The result reports the first refused pair into the combined mesh; with
// eight frame inputs, that is eight examined pairs.
MStatus declareAffects() {
    using W = wfSolver;
    // Only the pairs into the combined mesh are examined.
    for (const MObject* input : frameInputs()) {
        // The pointer is followed here, after initialize has filled the handles.
        const MStatus status = MPxNode::attributeAffects(*input, W::outputMesh);
        if (!status) {
            status.perror("attributeAffects");
            return status;
        }
    }
    // A second pass over the same inputs, so that currentState is dirtied together with the mesh.
    // Results are dropped here and in the loops below.
    for (const MObject* input : frameInputs()) {
        MPxNode::attributeAffects(*input, W::currentState);
    }
    // The field outputs depend on fewer inputs than the mesh: the connected cloths and the current
    // time. A change to startTime or active, for instance, does not dirty them directly.
    for (const MObject* fieldOutput :
         {&W::fieldDataMass, &W::fieldDataPosition, &W::fieldDataVelocity, &W::fieldData}) {
        MPxNode::attributeAffects(W::inputCloth, *fieldOutput);
        MPxNode::attributeAffects(W::currentTimeAttribute, *fieldOutput);
    }
    // The union of the outputs above, so that one input can dirty the mesh, the states and the
    // field data together.
    for (const MObject* output : {&W::currentState, &W::outputMesh, &W::fieldDataMass, &W::fieldDataPosition,
                                  &W::fieldDataVelocity, &W::fieldData}) {
        MPxNode::attributeAffects(W::forceUpdate, *output);
    }
    return MS::kSuccess;
}

} // namespace

// Runs once, when the node type is registered; a failure returned from here makes the registration
// fail.
MStatus wfSolver::initialize() {
    for (const SolverAttributeRow& row : solverAttributeRows()) {
        *row.handle = createAttribute(row.spec, row.children);
        // Recognises the row by the address of its handle, which is unique to it. The extra child
        // has to join after the compound is created and before it is added to the node, and its
        // own row stands earlier in the table, so its handle is filled by now.
        if (row.handle == &fieldData) {
            MFnCompoundAttribute(fieldData).addChild(fieldDeltaTime);
        }
        const MStatus status = addAttribute(*row.handle);
        // A refusal in an unexamined row is passed over and the walk goes on with the next row. In
        // an examined row the error names the attribute by its long name.
        if (!status && row.additionExamined) {
            status.perror(row.spec.longName);
            return status;
        }
    }
    // Comes last because the relations may name any attribute of the table, including forceUpdate
    // in its final row.
    return declareAffects();
}
