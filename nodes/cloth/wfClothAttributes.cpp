// The cloth shape's 130 attributes: one table in creation order, and the affects relations between them.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/AttributeSpec.h"
#include "nodes/cloth/ClothMaps.h"
#include "nodes/cloth/MaterialAttributes.h"

#include <array>
#include <vector>

// Registers the cloth shape's attributes with Maya and tells the graph which inputs make which
// outputs stale. The handles defined here start as null objects; initialize walks the row table,
// writes each created attribute through its row's handle pointer and adds it to the node type.
// Rows refer to handles by address, so a compound row can name children that are created only
// while the loop runs. The affects relations come last, because they pass the contents of the
// handles to Maya. The handles are static, so one set serves all cloth nodes.
MObject wfCloth::active;
MObject wfCloth::lengthScale;
MObject wfCloth::density;
MObject wfCloth::stretch;
MObject wfCloth::overrideCompression;
MObject wfCloth::compression;
MObject wfCloth::shear;
MObject wfCloth::bend;
MObject wfCloth::stretchDamp;
MObject wfCloth::bendDamp;
MObject wfCloth::viscousDamp;
MObject wfCloth::airDrag;
MObject wfCloth::rubber;
MObject wfCloth::friction;
MObject wfCloth::bendYield;
MObject wfCloth::bendPlasticity;
MObject wfCloth::pressure;
// Sits among the material values but has a row of its own instead of a material() row, so its
// names and its 0.01 are edited in this table, not in the shared material definitions.
MObject wfCloth::thickness;
MObject wfCloth::hysteresisName;
MObject wfCloth::gravity;
MObject wfCloth::overrideGravity;
// Starts the per-vertex map block: 23 pairs of a double array and a bool flag, with strainMap
// standing alone between the lengthScale and thickness pairs, so 2 * 23 + 1 = 47 attributes. The
// paired arrays are writable and saved with the scene, which initMaps and openAttributeMaps depend
// on when they set them through plugs. The flags are neither, because they are derived from their
// arrays.
MObject wfCloth::densityMap;
MObject wfCloth::densityMapFlag;
MObject wfCloth::frictionMap;
MObject wfCloth::frictionMapFlag;
MObject wfCloth::stretchMap;
MObject wfCloth::stretchMapFlag;
MObject wfCloth::compressionMap;
MObject wfCloth::compressionMapFlag;
MObject wfCloth::shearMap;
MObject wfCloth::shearMapFlag;
MObject wfCloth::stretchDampMap;
MObject wfCloth::stretchDampMapFlag;
MObject wfCloth::rubberMap;
MObject wfCloth::rubberMapFlag;
MObject wfCloth::bendMap;
MObject wfCloth::bendMapFlag;
MObject wfCloth::bendDampMap;
MObject wfCloth::bendDampMapFlag;
MObject wfCloth::plasticityMap;
MObject wfCloth::plasticityMapFlag;
MObject wfCloth::wrinkleMap;
MObject wfCloth::wrinkleMapFlag;
MObject wfCloth::selfCollisionMap;
MObject wfCloth::selfCollisionMapFlag;
MObject wfCloth::solidCollisionMap;
MObject wfCloth::solidCollisionMapFlag;
MObject wfCloth::solutionMap;
MObject wfCloth::solutionMapFlag;
MObject wfCloth::airDragMap;
MObject wfCloth::airDragMapFlag;
MObject wfCloth::fieldMap;
MObject wfCloth::fieldMapFlag;
MObject wfCloth::softConstraintMap;
MObject wfCloth::softConstraintMapFlag;
MObject wfCloth::proximityCriterionMap;
MObject wfCloth::proximityCriterionMapFlag;
MObject wfCloth::viscousDampMap;
MObject wfCloth::viscousDampMapFlag;
MObject wfCloth::lengthScaleMap;
MObject wfCloth::lengthScaleMapFlag;
// Unlike the maps around it, this one is not writable and has no flag and no MM partner. Its long
// and short names are the same.
MObject wfCloth::strainMap;
MObject wfCloth::thicknessMap;
MObject wfCloth::thicknessMapFlag;
MObject wfCloth::pressureMap;
MObject wfCloth::pressureMapFlag;
MObject wfCloth::gravityMap;
// The short name is "grvsmapf", with an s that the map's own "grvmap" lacks. The other 22 flags
// are named by adding an f to the short name of their map, so code that builds flag names that way
// misses this one.
MObject wfCloth::gravityMapFlag;
// Starts the 23 two-double attributes, one for each map that has a flag. Both their not-writable
// and not-storable flags are set, so a scene file holds no value for them.
MObject wfCloth::densityMapMM;
MObject wfCloth::frictionMapMM;
MObject wfCloth::stretchMapMM;
MObject wfCloth::shearMapMM;
MObject wfCloth::stretchDampMapMM;
MObject wfCloth::rubberMapMM;
MObject wfCloth::bendMapMM;
MObject wfCloth::bendDampMapMM;
MObject wfCloth::plasticityMapMM;
MObject wfCloth::wrinkleMapMM;
MObject wfCloth::selfCollisionMapMM;
MObject wfCloth::solidCollisionMapMM;
MObject wfCloth::solutionMapMM;
MObject wfCloth::airDragMapMM;
MObject wfCloth::fieldMapMM;
// The digits in these short names are not positions: this is the 16th MM attribute but its short
// name is "mm19r", straight after "mm15r". A short name therefore cannot be computed from a map's
// index.
MObject wfCloth::softConstraintMapMM;
MObject wfCloth::proximityCriterionMapMM;
MObject wfCloth::viscousDampMapMM;
MObject wfCloth::lengthScaleMapMM;
MObject wfCloth::thicknessMapMM;
MObject wfCloth::pressureMapMM;
MObject wfCloth::gravityMapMM;
// Last of the MM attributes, although compressionMap is the fourth of the maps. The two blocks are
// ordered differently, so an index into one must not be used for the other.
MObject wfCloth::compressionMapMM;
MObject wfCloth::cacheName;
MObject wfCloth::cacheFolder;
// Has no affects relation in initialize, so changing it does not by itself make any of the cloth's
// outputs stale.
MObject wfCloth::cacheSubframes;
// Works as a trigger more than as a value: it is not saved, and its one relation makes clothState
// stale when it is set. outputMesh and lastMesh do not list it.
MObject wfCloth::cacheWrittenFlag;
// This and goal are arrays of message connections, which carry no data and only record which nodes
// are wired in. Maya offers the next free index on connection only for arrays that are not
// readable, so kNotReadable and kIndexDoesNotMatter belong together here.
MObject wfCloth::constraint;
MObject wfCloth::goal;
// This and externalForce are arrays whose elements are themselves vector arrays, one element for
// each connected source. Like constraint and goal they are unreadable so that connections can take
// the next free index, but they are also not saved.
MObject wfCloth::velocityField;
MObject wfCloth::externalForce;
MObject wfCloth::restShape;
MObject wfCloth::preserveStretchFromRestShape;
MObject wfCloth::preserveBendingFromRestShape;
// Not saved with the scene, whereas startTime is. After a scene is loaded the time has to come
// from a connection or be set again.
MObject wfCloth::currentTime;
MObject wfCloth::startTime;
MObject wfCloth::inputGeometry;
MObject wfCloth::outputMesh;
MObject wfCloth::lastMesh;
MObject wfCloth::showInternalMesh;
MObject wfCloth::panelMeshOutputMode;
MObject wfCloth::selfCollision;
MObject wfCloth::intraClothCollision;
MObject wfCloth::interClothCollision;
MObject wfCloth::solidCollision;
MObject wfCloth::overrideProximityCriterion;
MObject wfCloth::overrideThickness;
MObject wfCloth::proximityCriterion;
MObject wfCloth::collisionRelation;
// The wire to the solver: findSolver follows this plug to its first destination. It carries a
// bool, and what matters to the graph is that it goes stale when the geometry, the time or the
// active switch changes.
MObject wfCloth::inputGeomChangeNotify;
MObject wfCloth::currentStateNumVertices;
MObject wfCloth::currentStateNumSubframes;
MObject wfCloth::currentStateVector;
// Must come after its three children in the table, since its row passes their handles to
// createAttribute and they are null objects until their own rows have run. It is the input side of
// the exchange with the solver, hence not readable.
MObject wfCloth::currentState;
MObject wfCloth::clothStateNumVertices;
MObject wfCloth::clothStateNumSubframes;
MObject wfCloth::clothStateVector;
// The output side of the exchange, with the same three kinds of children as currentState in the
// same order: two ints and a double array. It is not writable where currentState is not readable,
// and its children likewise have to be created first.
MObject wfCloth::clothState;
// A trigger that makes outputMesh, clothState and lastMesh stale without any real input having
// changed. It does not reach inputGeomChangeNotify.
MObject wfCloth::forceUpdate;
MObject wfCloth::localSimulation;
MObject wfCloth::partialResimulation;
// Not saved, so a reopened scene starts again from the default. Only outputMesh is declared to
// depend on it, so switching strain colours leaves clothState and lastMesh valid.
MObject wfCloth::showStrain;

namespace {

// One line of the attribute table: where the created attribute is stored, how it is described and,
// for a compound, what it is made of.
struct ClothAttributeRow {
    // A pointer and not a copy, because the MObject it leads to is filled in by initialize long
    // after the row is built. Compound rows and the affects lists then see the filled-in value
    // through the same address.
    MObject* handle;
    AttributeSpec spec;
    // All three stay null for a plain attribute. The two compound rows, currentState and
    // clothState, fill all three, so a compound with four children would need a larger array here.
    std::array<const MObject*, 3> children{};
};

// Builds the row of an attribute whose description comes from the shared material definitions, so
// that a change there reaches the cloth without touching this table. 18 rows use it.
ClothAttributeRow material(MObject* handle, Material material, const char* shortName = nullptr) {
    ClothAttributeRow row{handle, materialAttribute(material)};
    // A null short name keeps the shared one. Only lengthScale passes its own, "lc"; the change is
    // made in this row's copy of the description, so the shared definition and its long name stay
    // as they are.
    if (shortName != nullptr) {
        row.spec.shortName = shortName;
    }
    return row;
}

// Adding an attribute takes a declaration in the class, a definition above and a row here. A row
// put in the middle shifts the creation order of everything after it, which scripts and saved
// scenes depend on, and the compiler checks neither the order nor a forgotten row, whose handle
// would simply stay null.
const std::vector<ClothAttributeRow>& clothAttributeRows() {
    // Built on the first call and kept for the life of the plug-in, so materialAttribute runs when
    // initialize asks for the table and not during static initialisation, when objects in other
    // source files might not be constructed yet.
    static const std::vector<ClothAttributeRow> rows{
        {&wfCloth::active, {"active", "act", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        material(&wfCloth::lengthScale, Material::kLengthScale, "lc"),
        material(&wfCloth::density, Material::kDensity),
        material(&wfCloth::stretch, Material::kStretch),
        material(&wfCloth::overrideCompression, Material::kOverrideCompression),
        material(&wfCloth::compression, Material::kCompression),
        material(&wfCloth::shear, Material::kShear),
        material(&wfCloth::bend, Material::kBend),
        material(&wfCloth::stretchDamp, Material::kStretchDamp),
        material(&wfCloth::bendDamp, Material::kBendDamp),
        material(&wfCloth::viscousDamp, Material::kViscousDamp),
        material(&wfCloth::airDrag, Material::kAirDrag),
        material(&wfCloth::rubber, Material::kRubber),
        material(&wfCloth::friction, Material::kFriction),
        material(&wfCloth::bendYield, Material::kBendYield),
        material(&wfCloth::bendPlasticity, Material::kBendPlasticity),
        material(&wfCloth::pressure, Material::kPressure),
        {&wfCloth::thickness,
         {"thickness",
          "thk",
          AttributeKind::kDouble,
          {0.01},
          {0, std::nullopt, 0.1},
          AttributeFlag::kKeyable}},
        {&wfCloth::hysteresisName, {"hysteresisName", "hn", AttributeKind::kString, {}, {}, 0}},
        material(&wfCloth::gravity, Material::kGravity),
        material(&wfCloth::overrideGravity, Material::kOverrideGravity),
        {&wfCloth::densityMap,
         {"densityMap", "dmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::densityMapFlag,
         {"densityMapFlag",
          "dmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::frictionMap,
         {"frictionMap", "frmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::frictionMapFlag,
         {"frictionMapFlag",
          "frmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::stretchMap,
         {"stretchMap", "stmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::stretchMapFlag,
         {"stretchMapFlag",
          "stmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::compressionMap,
         {"compressionMap", "cprmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::compressionMapFlag,
         {"compressionMapFlag",
          "cprmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::shearMap,
         {"shearMap", "shmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::shearMapFlag,
         {"shearMapFlag",
          "shmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::stretchDampMap,
         {"stretchDampMap", "stdmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::stretchDampMapFlag,
         {"stretchDampMapFlag",
          "stdmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::rubberMap,
         {"rubberMap", "rbmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::rubberMapFlag,
         {"rubberMapFlag",
          "rbmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::bendMap, {"bendMap", "bmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::bendMapFlag,
         {"bendMapFlag",
          "bmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::bendDampMap,
         {"bendDampMap", "bdmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::bendDampMapFlag,
         {"bendDampMapFlag",
          "bdmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::plasticityMap,
         {"plasticityMap", "pmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::plasticityMapFlag,
         {"plasticityMapFlag",
          "pmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::wrinkleMap,
         {"wrinkleMap", "wmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::wrinkleMapFlag,
         {"wrinkleMapFlag",
          "wmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::selfCollisionMap,
         {"selfCollisionMap", "selfmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::selfCollisionMapFlag,
         {"selfCollisionMapFlag",
          "selfmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::solidCollisionMap,
         {"solidCollisionMap", "solidmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::solidCollisionMapFlag,
         {"solidCollisionMapFlag",
          "solidmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::solutionMap,
         {"solutionMap", "solmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::solutionMapFlag,
         {"solutionMapFlag",
          "solmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::airDragMap,
         {"airDragMap", "airmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::airDragMapFlag,
         {"airDragMapFlag",
          "airmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::fieldMap,
         {"fieldMap", "fimap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::fieldMapFlag,
         {"fieldMapFlag",
          "fimapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::softConstraintMap,
         {"softConstraintMap", "sctmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::softConstraintMapFlag,
         {"softConstraintMapFlag",
          "sctmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::proximityCriterionMap,
         {"proximityCriterionMap", "pcmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::proximityCriterionMapFlag,
         {"proximityCriterionMapFlag",
          "pcmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::viscousDampMap,
         {"viscousDampMap", "vdmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::viscousDampMapFlag,
         {"viscousDampMapFlag",
          "vdmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::lengthScaleMap,
         {"lengthScaleMap", "lsmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::lengthScaleMapFlag,
         {"lengthScaleMapFlag",
          "lsmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::strainMap,
         {"strainMap",
          "strainMap",
          AttributeKind::kDoubleArray,
          {},
          {},
          AttributeFlag::kHidden | AttributeFlag::kNotWritable}},
        {&wfCloth::thicknessMap,
         {"thicknessMap", "thkmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::thicknessMapFlag,
         {"thicknessMapFlag",
          "thkmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::pressureMap,
         {"pressureMap", "prsmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::pressureMapFlag,
         {"pressureMapFlag",
          "prsmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::gravityMap,
         {"gravityMap", "grvmap", AttributeKind::kDoubleArray, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::gravityMapFlag,
         {"gravityMapFlag",
          "grvsmapf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable}},
        {&wfCloth::densityMapMM,
         {"densityMapMM",
          "mm01r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::frictionMapMM,
         {"frictionMapMM",
          "mm02r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::stretchMapMM,
         {"stretchMapMM",
          "mm03r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::shearMapMM,
         {"shearMapMM",
          "mm04r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::stretchDampMapMM,
         {"stretchDampMapMM",
          "mm05r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::rubberMapMM,
         {"rubberMapMM",
          "mm06r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::bendMapMM,
         {"bendMapMM",
          "mm07r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::bendDampMapMM,
         {"bendDampMapMM",
          "mm08r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::plasticityMapMM,
         {"plasticityMapMM",
          "mm09r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::wrinkleMapMM,
         {"wrinkleMapMM",
          "mm10r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::selfCollisionMapMM,
         {"selfCollisionMapMM",
          "mm11r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::solidCollisionMapMM,
         {"solidCollisionMapMM",
          "mm12r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::solutionMapMM,
         {"solutionMapMM",
          "mm13r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::airDragMapMM,
         {"airDragMapMM",
          "mm14r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::fieldMapMM,
         {"fieldMapMM",
          "mm15r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::softConstraintMapMM,
         {"softConstraintMapMM",
          "mm19r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::proximityCriterionMapMM,
         {"proximityCriterionMapMM",
          "mm20r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::viscousDampMapMM,
         {"viscousDampMapMM",
          "mm21r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::lengthScaleMapMM,
         {"lengthScaleMapMM",
          "mm22r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::thicknessMapMM,
         {"thicknessMapMM",
          "mm23r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::pressureMapMM,
         {"pressureMapMM",
          "mm24r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::gravityMapMM,
         {"gravityMapMM",
          "mm25r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::compressionMapMM,
         {"compressionMapMM",
          "mm26r",
          AttributeKind::kDouble2,
          {1, 1},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::cacheName, {"cacheName", "pfcn", AttributeKind::kString, {}, {}, 0}},
        {&wfCloth::cacheFolder, {"cacheFolder", "pfcf", AttributeKind::kString, {}, {}, 0}},
        {&wfCloth::cacheSubframes,
         {"cacheSubframes", "csf", AttributeKind::kInt, {1}, {1, std::nullopt, 10}, 0}},
        {&wfCloth::cacheWrittenFlag,
         {"cacheWrittenFlag",
          "crf",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::constraint,
         {"constraint",
          "const",
          AttributeKind::kMessage,
          {},
          {},
          AttributeFlag::kHidden | AttributeFlag::kNotReadable | AttributeFlag::kArray |
              AttributeFlag::kIndexDoesNotMatter}},
        {&wfCloth::goal,
         {"goal",
          "goal",
          AttributeKind::kMessage,
          {},
          {},
          AttributeFlag::kHidden | AttributeFlag::kNotReadable | AttributeFlag::kArray |
              AttributeFlag::kIndexDoesNotMatter}},
        {&wfCloth::velocityField,
         {"velocityField",
          "vfield",
          AttributeKind::kVectorArray,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotReadable | AttributeFlag::kArray |
              AttributeFlag::kIndexDoesNotMatter}},
        {&wfCloth::externalForce,
         {"externalForce",
          "extForce",
          AttributeKind::kVectorArray,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotReadable | AttributeFlag::kArray |
              AttributeFlag::kIndexDoesNotMatter}},
        {&wfCloth::restShape,
         {"restShape",
          "rshape",
          AttributeKind::kMesh,
          {},
          {},
          AttributeFlag::kHidden | AttributeFlag::kNotReadable | AttributeFlag::kNotStorable}},
        {&wfCloth::preserveStretchFromRestShape,
         {"preserveStretchFromRestShape", "pstfrs", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::preserveBendingFromRestShape,
         {"preserveBendingFromRestShape", "pbdfrs", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::currentTime,
         {"currentTime", "ct", AttributeKind::kTime, {}, {}, AttributeFlag::kNotStorable}},
        {&wfCloth::startTime, {"startTime", "sf", AttributeKind::kTime, {}, {}, 0}},
        {&wfCloth::inputGeometry,
         {"inputGeometry",
          "inGeom",
          AttributeKind::kMeshData,
          {},
          {},
          AttributeFlag::kNotReadable | AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::outputMesh,
         {"outputMesh", "out", AttributeKind::kMesh, {}, {}, AttributeFlag::kNotWritable}},
        {&wfCloth::lastMesh, {"lastMesh", "lout", AttributeKind::kMesh, {}, {}, AttributeFlag::kNotWritable}},
        {&wfCloth::showInternalMesh,
         {"showInternalMesh", "internal", AttributeKind::kBool, {}, {}, AttributeFlag::kHidden}},
        {&wfCloth::panelMeshOutputMode, {"panelMeshOutputMode", "pmom", AttributeKind::kInt, {}, {}, 0}},
        {&wfCloth::selfCollision,
         {"selfCollision", "self", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::intraClothCollision,
         {"intraClothCollision", "intraSelf", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::interClothCollision,
         {"interClothCollision", "interSelf", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::solidCollision,
         {"solidCollision", "solid", AttributeKind::kBool, {1}, {}, AttributeFlag::kKeyable}},
        {&wfCloth::overrideProximityCriterion,
         {"overrideProximityCriterion", "opcn", AttributeKind::kBool, {}, {}, 0}},
        {&wfCloth::overrideThickness, {"overrideThickness", "othk", AttributeKind::kBool, {}, {}, 0}},
        {&wfCloth::proximityCriterion,
         {"proximityCriterion", "pcn", AttributeKind::kDouble, {}, {0, std::nullopt, 0.1}, 0}},
        {&wfCloth::collisionRelation,
         {"collisionRelation",
          "cr",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kNotWritable | AttributeFlag::kHidden}},
        {&wfCloth::inputGeomChangeNotify,
         {"inputGeomChangeNotify",
          "igcn",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::currentStateNumVertices,
         {"currentStateNumVertices",
          "csnv",
          AttributeKind::kInt,
          {},
          {},
          AttributeFlag::kNotReadable | AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::currentStateNumSubframes,
         {"currentStateNumSubframes",
          "csns",
          AttributeKind::kInt,
          {1},
          {1, std::nullopt, std::nullopt},
          AttributeFlag::kNotReadable | AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::currentStateVector,
         {"currentStateVector",
          "csvec",
          AttributeKind::kDoubleArray,
          {},
          {},
          AttributeFlag::kNotReadable | AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::currentState,
         {"currentState",
          "cstate",
          AttributeKind::kCompound,
          {},
          {},
          AttributeFlag::kNotReadable | AttributeFlag::kNotStorable | AttributeFlag::kHidden},
         {&wfCloth::currentStateNumVertices, &wfCloth::currentStateNumSubframes,
          &wfCloth::currentStateVector}},
        {&wfCloth::clothStateNumVertices,
         {"clothStateNumVertices",
          "clsnv",
          AttributeKind::kInt,
          {},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::clothStateNumSubframes,
         {"clothStateNumSubframes",
          "clsns",
          AttributeKind::kInt,
          {1},
          {1, std::nullopt, std::nullopt},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::clothStateVector,
         {"clothStateVector",
          "clsvec",
          AttributeKind::kDoubleArray,
          {},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable}},
        {&wfCloth::clothState,
         {"clothState",
          "clstate",
          AttributeKind::kCompound,
          {},
          {},
          AttributeFlag::kNotWritable | AttributeFlag::kNotStorable},
         {&wfCloth::clothStateNumVertices, &wfCloth::clothStateNumSubframes, &wfCloth::clothStateVector}},
        {&wfCloth::forceUpdate,
         {"forceUpdate",
          "fu",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::localSimulation,
         {"localSimulation",
          "local",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::partialResimulation,
         {"partialResimulation",
          "resim",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
        {&wfCloth::showStrain,
         {"showStrain",
          "sstrain",
          AttributeKind::kBool,
          {},
          {},
          AttributeFlag::kNotStorable | AttributeFlag::kHidden}},
    };
    return rows;
}

// Only the additions of the first attribute and of the last eight are examined: a failure there stops the
// registration of the node type.
bool additionExamined(std::size_t index, std::size_t count) {
    // With 130 rows this selects index 0 and indices 122 to 129, that is active, then
    // clothStateNumVertices through showStrain; currentState at 121 gives 129 >= 130 and is passed
    // over. Appending a row moves the window by one, so clothStateNumVertices would drop out of
    // it. Adding 8 to the index instead of subtracting it from the count avoids unsigned
    // wrap-around for a table shorter than eight.
    return index == 0 || index + 8 >= count;
}

// Declares one relation for each input, all towards the same output. Inputs are given as
// addresses, but they are read at once, so this may be called only after the creation loop has
// filled the handles.
void declareAffects(std::initializer_list<const MObject*> inputs, const MObject& output) {
    for (const MObject* input : inputs) {
        // The relation only spreads staleness: when the input changes, Maya marks the output
        // dirty, and compute runs later, when something asks for the output.
        MPxNode::attributeAffects(*input, output);
    }
}

} // namespace

// Maya calls this once, when the node type is registered, before any cloth node exists. The order
// inside is fixed: create and add all attributes first, then declare the relations between them,
// as Maya accepts a relation only between attributes already added to the node type.
MStatus wfCloth::initialize() {
    const std::vector<ClothAttributeRow>& rows = clothAttributeRows();
    // Runs strictly in table order, which gives the creation order and also guarantees that the
    // children of currentState and clothState exist when their parent's row is reached.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        *rows[i].handle = createAttribute(rows[i].spec, rows[i].children);
        const MStatus status = addAttribute(*rows[i].handle);
        // A failed addition outside the examined rows is passed over and the loop goes on, so the
        // attributes after it are still added.
        if (!status && additionExamined(i, rows.size())) {
            // Prints the attribute's long name with Maya's error text, which tells the reader of
            // the log which row stopped the registration.
            status.perror(rows[i].spec.longName);
            return status;
        }
    }
    // These three inputs are what the solver hears about through the notify wire. Material values
    // and maps are not among them, so editing stretch, for example, does not make this output
    // stale.
    declareAffects({&active, &inputGeometry, &currentTime}, inputGeomChangeNotify);
    // The only output declared to depend on currentState, the solver's result: new states from the
    // solver make the displayed mesh stale. showStrain is also listed here alone, as it changes
    // only the colours of this mesh.
    declareAffects({&currentState, &currentTime, &inputGeometry, &showStrain, &active, &startTime, &cacheName,
                    &cacheFolder, &showInternalMesh, &panelMeshOutputMode, &localSimulation},
                   outputMesh);
    // currentState is left out on purpose of the graph: the solver reads clothState to produce the
    // states that arrive at currentState, so listing it here would close a loop of dependencies.
    // The two mesh display options are absent too, because they do not concern the state handed to
    // the solver.
    declareAffects({&active, &currentTime, &startTime, &cacheName, &cacheFolder, &localSimulation,
                    &cacheWrittenFlag, &inputGeometry},
                   clothState);
    // Shares time, cache naming and display options with outputMesh, but not currentState,
    // inputGeometry, showStrain or localSimulation. A new solver result therefore does not make
    // this mesh stale by itself.
    declareAffects({&active, &currentTime, &startTime, &cacheName, &cacheFolder, &showInternalMesh,
                    &panelMeshOutputMode},
                   lastMesh);
    // Added as a separate loop so that the trigger reaches all three outputs alike; a new output
    // that should obey forceUpdate has to be added to this list.
    for (const MObject* output : {&outputMesh, &clothState, &lastMesh}) {
        attributeAffects(forceUpdate, *output);
    }
    // Pairs each map with its own flag only: painting densityMap makes densityMapFlag stale and
    // leaves the other 22 flags valid. The MM attributes are not named in any relation here, and
    // neither map nor flag is declared to affect a mesh or state output.
    for (const ClothMap& map : clothMaps()) {
        attributeAffects(*map.map, *map.flag);
    }
    return MS::kSuccess;
}
