/*
 * Checks the attributes of the cloth node against a table of names, kinds, flags, defaults and
 * limits, and then how the node behaves when they are set. The fixture makes a fresh node in an
 * empty scene for each test and reaches the node's own object through a probe, which records
 * dirtied plugs and exposes the mesh record. Table rows are matched by position, so attributes are
 * first put back into the order in which the node type created them. The dirtying test also needs
 * a garment connected, and the map test loads vertices straight into the mesh record.
 */
#include "ClothNodeTypes.h"
#include "ClothRig.h"

#include "../geometry/MeshRecordFixtures.h"
#include "geometry/wfMeshData.h"

#include "nodes/cloth/AttributeSpec.h"
#include "nodes/cloth/ClothMaps.h"

#include <maya/MDoubleArray.h>
#include <maya/MFnCompoundAttribute.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnNumericAttribute.h>
#include <maya/MFnPluginData.h>
#include <maya/MFnTypedAttribute.h>
#include <maya/MFnUnitAttribute.h>

#include <wfhost/HostControl.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// Stands for a limit that the attribute must not have. NaN is equal to nothing, itself included,
// so expectLimit looks for it with isnan and not with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// One row of the table: what a new node's attribute must look like from outside. The kind decides
// how the defaults are read and whether the limits are looked at.
struct ExpectedAttribute {
    const char* longName;
    const char* shortName;
    AttributeKind kind;
    // K keyable, S not storable, W not writable, R not readable, H hidden, A array, I index does not matter.
    const char* flags;
    // Single values use the first entry, double2 the first two and double3 all three. For strings,
    // arrays, messages and compounds the zeros are placeholders that expectDefaults does not read.
    double defaults[3];
    double limits[3]; // hard minimum, hard maximum, soft maximum
};

// The rows stand in creation order, with the children of a compound before the compound itself, as
// in currentState. A new attribute needs its row at the same place, since one row too few or too
// many stops the test before any row is compared. Children of double2 and double3 attributes have
// no rows of their own.
const ExpectedAttribute kClothAttributes[] = {
    {"active", "act", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"lengthScale", "lc", AttributeKind::kDouble, "K", {1, 0, 0}, {0, kNone, 100}},
    {"density", "d", AttributeKind::kDouble, "K", {0.01, 0, 0}, {0, kNone, 10}},
    {"stretch", "st", AttributeKind::kDouble, "K", {100, 0, 0}, {0, kNone, 500}},
    {"overrideCompression", "ocpr", AttributeKind::kBool, "K", {0, 0, 0}, {kNone, kNone, kNone}},
    {"compression", "cpr", AttributeKind::kDouble, "K", {100, 0, 0}, {0, kNone, 500}},
    {"shear", "sh", AttributeKind::kDouble, "K", {0.1, 0, 0}, {0, kNone, 1}},
    {"bend", "b", AttributeKind::kDouble, "K", {0.1, 0, 0}, {0, kNone, 20}},
    {"stretchDamp", "std", AttributeKind::kDouble, "K", {0.01, 0, 0}, {0, kNone, 1}},
    {"bendDamp", "bd", AttributeKind::kDouble, "K", {0.001, 0, 0}, {0, kNone, 1}},
    {"viscousDamp", "vd", AttributeKind::kDouble, "K", {0, 0, 0}, {0, kNone, 1}},
    {"airDrag", "ad", AttributeKind::kDouble, "K", {0.01, 0, 0}, {0, kNone, 1}},
    {"rubber", "rub", AttributeKind::kDouble, "K", {1, 0, 0}, {0, kNone, 1}},
    {"friction", "f", AttributeKind::kDouble, "K", {0, 0, 0}, {0, kNone, 10}},
    {"bendYield", "by", AttributeKind::kDouble, "K", {0, 0, 0}, {0, 180, kNone}},
    {"bendPlasticity", "bp", AttributeKind::kDouble, "K", {0, 0, 0}, {0, 1, kNone}},
    {"pressure", "prs", AttributeKind::kDouble, "K", {0, 0, 0}, {0, kNone, 1}},
    {"thickness", "thk", AttributeKind::kDouble, "K", {0.01, 0, 0}, {0, kNone, 0.1}},
    {"hysteresisName", "hn", AttributeKind::kString, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"gravity", "gv", AttributeKind::kDouble3, "K", {0, -980, 0}, {kNone, kNone, kNone}},
    {"overrideGravity", "ogrv", AttributeKind::kBool, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"densityMap", "dmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"densityMapFlag", "dmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"frictionMap", "frmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"frictionMapFlag", "frmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"stretchMap", "stmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"stretchMapFlag", "stmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"compressionMap", "cprmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"compressionMapFlag", "cprmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"shearMap", "shmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"shearMapFlag", "shmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"stretchDampMap", "stdmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"stretchDampMapFlag", "stdmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"rubberMap", "rbmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"rubberMapFlag", "rbmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"bendMap", "bmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"bendMapFlag", "bmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"bendDampMap", "bdmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"bendDampMapFlag", "bdmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"plasticityMap", "pmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"plasticityMapFlag", "pmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"wrinkleMap", "wmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"wrinkleMapFlag", "wmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"selfCollisionMap", "selfmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"selfCollisionMapFlag", "selfmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"solidCollisionMap", "solidmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"solidCollisionMapFlag", "solidmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"solutionMap", "solmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"solutionMapFlag", "solmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"airDragMap", "airmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"airDragMapFlag", "airmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"fieldMap", "fimap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"fieldMapFlag", "fimapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"softConstraintMap", "sctmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"softConstraintMapFlag", "sctmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"proximityCriterionMap", "pcmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"proximityCriterionMapFlag", "pcmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"viscousDampMap", "vdmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"viscousDampMapFlag", "vdmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"lengthScaleMap", "lsmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"lengthScaleMapFlag", "lsmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"strainMap", "strainMap", AttributeKind::kDoubleArray, "HW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"thicknessMap", "thkmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"thicknessMapFlag", "thkmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"pressureMap", "prsmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"pressureMapFlag", "prsmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"gravityMap", "grvmap", AttributeKind::kDoubleArray, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"gravityMapFlag", "grvsmapf", AttributeKind::kBool, "SW", {0, 0, 0}, {kNone, kNone, kNone}},
    {"densityMapMM", "mm01r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"frictionMapMM", "mm02r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"stretchMapMM", "mm03r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"shearMapMM", "mm04r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"stretchDampMapMM", "mm05r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"rubberMapMM", "mm06r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"bendMapMM", "mm07r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"bendDampMapMM", "mm08r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"plasticityMapMM", "mm09r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"wrinkleMapMM", "mm10r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"selfCollisionMapMM", "mm11r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"solidCollisionMapMM", "mm12r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"solutionMapMM", "mm13r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"airDragMapMM", "mm14r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"fieldMapMM", "mm15r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"softConstraintMapMM", "mm19r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"proximityCriterionMapMM", "mm20r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"viscousDampMapMM", "mm21r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"lengthScaleMapMM", "mm22r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"thicknessMapMM", "mm23r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"pressureMapMM", "mm24r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"gravityMapMM", "mm25r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"compressionMapMM", "mm26r", AttributeKind::kDouble2, "WS", {1, 1, 0}, {kNone, kNone, kNone}},
    {"cacheName", "pfcn", AttributeKind::kString, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"cacheFolder", "pfcf", AttributeKind::kString, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"cacheSubframes", "csf", AttributeKind::kInt, "", {1, 0, 0}, {1, kNone, 10}},
    {"cacheWrittenFlag", "crf", AttributeKind::kBool, "SH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"constraint", "const", AttributeKind::kMessage, "HRAI", {0, 0, 0}, {kNone, kNone, kNone}},
    {"goal", "goal", AttributeKind::kMessage, "HRAI", {0, 0, 0}, {kNone, kNone, kNone}},
    {"velocityField", "vfield", AttributeKind::kVectorArray, "SRAI", {0, 0, 0}, {kNone, kNone, kNone}},
    {"externalForce", "extForce", AttributeKind::kVectorArray, "SRAI", {0, 0, 0}, {kNone, kNone, kNone}},
    {"restShape", "rshape", AttributeKind::kMesh, "HRS", {0, 0, 0}, {kNone, kNone, kNone}},
    {"preserveStretchFromRestShape", "pstfrs", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"preserveBendingFromRestShape", "pbdfrs", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"currentTime", "ct", AttributeKind::kTime, "S", {0, 0, 0}, {kNone, kNone, kNone}},
    {"startTime", "sf", AttributeKind::kTime, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"inputGeometry", "inGeom", AttributeKind::kMeshData, "RSH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"outputMesh", "out", AttributeKind::kMesh, "W", {0, 0, 0}, {kNone, kNone, kNone}},
    {"lastMesh", "lout", AttributeKind::kMesh, "W", {0, 0, 0}, {kNone, kNone, kNone}},
    {"showInternalMesh", "internal", AttributeKind::kBool, "H", {0, 0, 0}, {kNone, kNone, kNone}},
    {"panelMeshOutputMode", "pmom", AttributeKind::kInt, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"selfCollision", "self", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"intraClothCollision", "intraSelf", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"interClothCollision", "interSelf", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"solidCollision", "solid", AttributeKind::kBool, "K", {1, 0, 0}, {kNone, kNone, kNone}},
    {"overrideProximityCriterion", "opcn", AttributeKind::kBool, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"overrideThickness", "othk", AttributeKind::kBool, "", {0, 0, 0}, {kNone, kNone, kNone}},
    {"proximityCriterion", "pcn", AttributeKind::kDouble, "", {0, 0, 0}, {0, kNone, 0.1}},
    {"collisionRelation", "cr", AttributeKind::kBool, "SWH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"inputGeomChangeNotify", "igcn", AttributeKind::kBool, "WS", {0, 0, 0}, {kNone, kNone, kNone}},
    {"currentStateNumVertices", "csnv", AttributeKind::kInt, "RSH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"currentStateNumSubframes", "csns", AttributeKind::kInt, "RSH", {1, 0, 0}, {1, kNone, kNone}},
    {"currentStateVector", "csvec", AttributeKind::kDoubleArray, "RSH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"currentState", "cstate", AttributeKind::kCompound, "RSH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"clothStateNumVertices", "clsnv", AttributeKind::kInt, "WS", {0, 0, 0}, {kNone, kNone, kNone}},
    {"clothStateNumSubframes", "clsns", AttributeKind::kInt, "WS", {1, 0, 0}, {1, kNone, kNone}},
    {"clothStateVector", "clsvec", AttributeKind::kDoubleArray, "WS", {0, 0, 0}, {kNone, kNone, kNone}},
    {"clothState", "clstate", AttributeKind::kCompound, "WS", {0, 0, 0}, {kNone, kNone, kNone}},
    {"forceUpdate", "fu", AttributeKind::kBool, "SH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"localSimulation", "local", AttributeKind::kBool, "SH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"partialResimulation", "resim", AttributeKind::kBool, "SH", {0, 0, 0}, {kNone, kNone, kNone}},
    {"showStrain", "sstrain", AttributeKind::kBool, "SH", {0, 0, 0}, {kNone, kNone, kNone}},
};

// Gives the attribute's properties as letters in the notation of the table, so that one string
// comparison covers them together and a failure shows which letter differs.
std::string flagsOf(const MObject& attribute) {
    const MFnAttribute fn(attribute);
    std::string flags;
    const std::pair<bool, char> checks[] = {{fn.isKeyable(), 'K'},
                                            {!fn.isStorable(), 'S'},
                                            {!fn.isWritable(), 'W'},
                                            {!fn.isReadable(), 'R'},
                                            {fn.isHidden(), 'H'},
                                            {fn.isArray(), 'A'},
                                            {fn.isArray() && !fn.indexMatters(), 'I'}};
    for (const auto& [set, letter] : checks) {
        if (set) {
            flags += letter;
        }
    }
    return flags;
}

// Table rows list their letters in varying order, such as RSH and HRS. Sorting both sides makes
// that order irrelevant; the text is taken by value, so the caller's string stays as it was.
std::string sorted(std::string text) {
    std::sort(text.begin(), text.end());
    return text;
}

// Tells whether an attribute has the type that a kind stands for. The class of the attribute is
// compared first and the data type within it second, as one class covers several kinds.
bool hasKind(const MObject& attribute, AttributeKind kind) {
    const auto numeric = [&](MFnNumericData::Type type) {
        // The class is tested before the function set is built, because a numeric function set on
        // another class of attribute has no unit type to give. The typed check below follows the
        // same order.
        return attribute.apiType() == MFn::kNumericAttribute &&
               MFnNumericAttribute(attribute).unitType() == type;
    };
    const auto typed = [&](MFnData::Type type) {
        return attribute.apiType() == MFn::kTypedAttribute && MFnTypedAttribute(attribute).attrType() == type;
    };
    // The switch has no default, which lets a compiler warn when a new kind is added without a
    // check here. A value outside the enumeration falls through to false.
    switch (kind) {
    case AttributeKind::kBool:
        return numeric(MFnNumericData::kBoolean);
    case AttributeKind::kInt:
        return numeric(MFnNumericData::kInt);
    case AttributeKind::kDouble:
        return numeric(MFnNumericData::kDouble);
    case AttributeKind::kDouble2:
        return numeric(MFnNumericData::k2Double);
    case AttributeKind::kDouble3:
        return numeric(MFnNumericData::k3Double);
    case AttributeKind::kString:
        return typed(MFnData::kString);
    case AttributeKind::kDoubleArray:
        return typed(MFnData::kDoubleArray);
    case AttributeKind::kVectorArray:
        return typed(MFnData::kVectorArray);
    case AttributeKind::kIntArray:
        return typed(MFnData::kIntArray);
    case AttributeKind::kMatrix:
        return attribute.apiType() == MFn::kMatrixAttribute;
    case AttributeKind::kMesh:
        return typed(MFnData::kMesh);
    case AttributeKind::kMeshData:
        // Mesh data is the plug-in's own data type, so there is no built-in data type to compare
        // and the class of the attribute decides.
        return attribute.apiType() == MFn::kTypedAttribute;
    case AttributeKind::kTime:
        return attribute.apiType() == MFn::kUnitAttribute &&
               MFnUnitAttribute(attribute).unitType() == MFnUnitAttribute::kTime;
    case AttributeKind::kMessage:
        return attribute.apiType() == MFn::kMessageAttribute;
    case AttributeKind::kCompound:
        return attribute.apiType() == MFn::kCompoundAttribute;
    }
    return false;
}

// When no limit is expected, the value is left out of the comparison, since it means nothing.
// Otherwise presence and value are checked apart, so a missing limit is reported as such and not
// just as a wrong number.
void expectLimit(bool has, double value, double expected, const std::string& what) {
    if (std::isnan(expected)) {
        EXPECT_FALSE(has) << what;
    } else {
        EXPECT_TRUE(has) << what;
        EXPECT_EQ(value, expected) << what;
    }
}

// Limits are compared for numeric attributes alone. Rows of strings, arrays, messages, compounds
// and also times therefore leave these columns unchecked and carry kNone there.
void expectLimits(const MObject& attribute, const double (&limits)[3], const std::string& what) {
    if (attribute.apiType() != MFn::kNumericAttribute) {
        return;
    }
    const MFnNumericAttribute fn(attribute);
    // The values are read without asking whether a limit exists; the has flags passed on below
    // decide whether they count.
    double min = 0, max = 0, softMax = 0;
    fn.getMin(min);
    fn.getMax(max);
    fn.getSoftMax(softMax);
    expectLimit(fn.hasMin(), min, limits[0], what + " min");
    expectLimit(fn.hasMax(), max, limits[1], what + " max");
    expectLimit(fn.hasSoftMax(), softMax, limits[2], what + " soft max");
}

// The default of a new node's plug, component by component: the value an input reads with, the default an
// output's attribute was given (an output reads what its compute makes).
void expectDefaults(const MPlug& plug, AttributeKind kind, const double (&defaults)[3],
                    const std::string& what) {
    // An attribute that is not writable is an output, and reading its plug would run the node's
    // compute. Its default is taken from the attribute instead: densityMapMM must have been given
    // 1 and 1, whatever the maps hold.
    const auto defaultOf = [](const MPlug& component) {
        if (MFnAttribute(component.attribute()).isWritable()) {
            return component.asDouble();
        }
        double value = 0.0;
        MFnNumericAttribute(component.attribute()).getDefault(value);
        return value;
    };
    switch (kind) {
    case AttributeKind::kBool:
    case AttributeKind::kInt:
    case AttributeKind::kDouble:
        EXPECT_EQ(defaultOf(plug), defaults[0]) << what;
        break;
    // Both time rows are writable inputs, so the plug can be read directly, and a time attribute
    // is no numeric attribute to ask for a default.
    case AttributeKind::kTime:
        EXPECT_EQ(plug.asDouble(), defaults[0]) << what;
        break;
    case AttributeKind::kDouble2:
    case AttributeKind::kDouble3:
        // A compound number is compared child by child, so gravity gives 0, -980 and 0 in turn.
        // For a double2 the loop ends after two children and the third entry of the row is not
        // used.
        for (unsigned i = 0; i < plug.numChildren(); ++i) {
            EXPECT_EQ(defaultOf(plug.child(i)), defaults[i]) << what << " " << i;
        }
        break;
    default:
        break;
    }
}

class ClothAttributesTest : public testing::Test {
protected:
    // Node types have to be registered before a node can be created. Resetting the scene drops
    // nodes left by an earlier test, so names and values start afresh.
    void SetUp() override {
        loadClothNodeTypes();
        wfhost::resetScene();
        node = fn.create(kClothType);
    }

    // The cast relies on the node of kClothType being implemented by ClothProbe, which
    // loadClothNodeTypes has to have registered.
    ClothProbe& cloth() { return *static_cast<ClothProbe*>(fn.userNode()); }
    // Feeds the cloth a record of one triangle through a helper node, as a connected garment
    // would. A failed ASSERT in here leaves just this helper, not the test that called it.
    void connectGarment() {
        std::string error;
        // The plug-in stays loaded from one test to the next, so it is loaded only when it is not
        // there yet. The error text is filled by that load and printed if it fails.
        ASSERT_TRUE(wfhost::isPluginLoaded("weftrix") || wfhost::loadPlugin(WEFTRIX_PLUGIN_PATH, error))
            << error;
        // The rig has to be loaded before a node of the record source type is created.
        loadClothRig();
        MFnDependencyNode source;
        source.create(kRecordSourceType);
        MFnPluginData data;
        // Creating the data also attaches the function set to it, so data.data() below reaches the
        // very object that the returned handle holds. The geometry is filled in before the record
        // is set on the plug.
        const MObject record = data.create(wfMeshData::id);
        *static_cast<wfMeshData*>(data.data())->geometry = fixtures::oneTriangle();
        // The record is in place before the connection is made, so the cloth finds a garment the
        // first time it reads its input.
        ASSERT_TRUE(source.findPlug("record").setValue(record));
        ASSERT_TRUE(wfhost::connectPlugs(source.findPlug("record"), plug(wfCloth::inputGeometry)));
    }
    MPlug plug(const MObject& attribute) const { return MPlug(node, attribute); }

    MFnDependencyNode fn;
    MObject node;
};

// Two passes: the first restores the creation order from the host's listing, the second compares
// each attribute with the row at the same index.
TEST_F(ClothAttributesTest, TheTableOfAttributesInOrder) {
    std::vector<MObject> own;
    for (unsigned i = 0; i < fn.attributeCount(); ++i) {
        own.push_back(fn.attribute(i));
    }
    // The listing also holds attributes that a node has before its own, so the table starts at
    // "active", the first row.
    const auto first = std::find_if(own.begin(), own.end(),
                                    [](const MObject& a) { return MFnAttribute(a).name() == "active"; });
    ASSERT_NE(first, own.end());
    // The host lists a compound before its children; the node type created the children first.
    std::vector<MObject> added;
    // A compound is moved behind its children. With currentState at position p, its three children
    // at p+1 to p+3 are added first and the compound after them; the iterator then skips three
    // places, and the loop's own step takes it past the last child.
    for (auto it = first; it != own.end(); ++it) {
        if (it->apiType() == MFn::kCompoundAttribute) {
            const unsigned children = MFnCompoundAttribute(*it).numChildren();
            // The subtraction counts the attributes after the compound. Without this check a
            // listing that is too short would send the range below past the end.
            ASSERT_LE(children, static_cast<unsigned>(own.end() - it - 1));
            added.insert(added.end(), it + 1, it + 1 + children);
            added.push_back(*it);
            it += children;
        } else if (MFnAttribute(*it).parent().isNull()) {
            // Components of gravity or of a double2 range are listed too, but they have a parent
            // and are left out. Attributes that stand by themselves have none.
            added.push_back(*it);
        }
    }
    // The second loop indexes the table by the position in this list, so the lengths must agree
    // before it starts.
    ASSERT_EQ(added.size(), std::size(kClothAttributes));
    for (std::size_t i = 0; i < added.size(); ++i) {
        const ExpectedAttribute& expected = kClothAttributes[i];
        // The number counts from 1, so a failure names the row as one would count it in the table.
        const std::string what = std::to_string(i + 1) + " " + expected.longName;
        const MFnAttribute attribute(added[i]);
        EXPECT_EQ(std::string(attribute.name().asChar()), expected.longName) << what;
        EXPECT_EQ(std::string(attribute.shortName().asChar()), expected.shortName) << what;
        EXPECT_TRUE(hasKind(added[i], expected.kind)) << what;
        EXPECT_EQ(sorted(flagsOf(added[i])), sorted(expected.flags)) << what;
        expectLimits(added[i], expected.limits, what);
        expectDefaults(plug(added[i]), expected.kind, expected.defaults, what);
    }
}

TEST_F(ClothAttributesTest, NamesThatScriptsAndScenesFindExactly) {
    // Some of these short names break the pattern of their neighbours: grvsmapf belongs to a map
    // called grvmap, and strainMap is its own short name. Scripts and saved scenes refer to such
    // names, so they must stay exactly as they are.
    const std::pair<const char*, const char*> byShortName[] = {{"lc", "lengthScale"},
                                                               {"sf", "startTime"},
                                                               {"grvsmapf", "gravityMapFlag"},
                                                               {"strainMap", "strainMap"},
                                                               {"mm26r", "compressionMapMM"}};
    for (const auto& [shortName, longName] : byShortName) {
        EXPECT_EQ(MFnAttribute(fn.attribute(shortName)).name(), longName) << shortName;
    }
    // The short names of the ranges jump from mm15r to mm19r. The numbers between must stay
    // unknown to the node, and looking them up gives a null object.
    for (const char* unused : {"mm16r", "mm17r", "mm18r", "lsc"}) {
        EXPECT_TRUE(fn.attribute(unused).isNull()) << unused;
    }
}

// The order is part of the contract because a compound's children are also reached by index. The
// counts are compared first, so the loop cannot ask for a child that is not there.
TEST_F(ClothAttributesTest, CompoundsHoldTheirChildrenInOrder) {
    const std::pair<const MObject*, std::vector<const char*>> compounds[] = {
        {&wfCloth::currentState,
         {"currentStateNumVertices", "currentStateNumSubframes", "currentStateVector"}},
        {&wfCloth::clothState, {"clothStateNumVertices", "clothStateNumSubframes", "clothStateVector"}},
    };
    for (const auto& [compound, children] : compounds) {
        const MFnCompoundAttribute fnCompound(*compound);
        ASSERT_EQ(fnCompound.numChildren(), children.size());
        for (unsigned i = 0; i < children.size(); ++i) {
            EXPECT_EQ(MFnAttribute(fnCompound.child(i)).name(), children[i]);
        }
        EXPECT_FALSE(MFnAttribute(*compound).isArray());
    }
}

TEST_F(ClothAttributesTest, HardLimitsHoldTheValuesUsersSet) {
    // Values beyond a hard limit are held to it: a bendYield of 200 becomes 180 and -1 becomes 0.
    // A soft limit only shapes the slider, so density keeps 50 although its soft maximum is 10,
    // and cacheSubframes keeps 40 above its 10.
    const std::tuple<const MObject*, double, double> cases[] = {
        {&wfCloth::bendYield, 200, 180},    {&wfCloth::bendYield, -1, 0},
        {&wfCloth::bendPlasticity, 2, 1},   {&wfCloth::density, 50, 50},
        {&wfCloth::density, -3, 0},         {&wfCloth::cacheSubframes, 0, 1},
        {&wfCloth::cacheSubframes, 40, 40}, {&wfCloth::proximityCriterion, 5, 5},
    };
    for (const auto& [attribute, set, held] : cases) {
        const std::string name = MFnAttribute(*attribute).name().asChar();
        // The value goes through the setAttr command, the way a user or script sets it, and not
        // straight into the plug. The plug is then read back to see what was held.
        ASSERT_TRUE(MGlobal::executeCommand(MString(
            ("setAttr " + std::string(fn.name().asChar()) + "." + name + " " + std::to_string(set)).c_str())))
            << name;
        EXPECT_EQ(plug(*attribute).asDouble(), held) << name << " set to " << set;
    }
}

// Every output a setting could dirty, read once so that a later dirtying shows.
std::vector<const MObject*> watchedOutputs() {
    // The range of a map is watched next to its flag, so a map that dirtied its range as well
    // would show up as a difference.
    std::vector<const MObject*> outputs{&wfCloth::inputGeomChangeNotify, &wfCloth::outputMesh,
                                        &wfCloth::clothState, &wfCloth::lastMesh, &wfCloth::strainMap};
    for (const ClothMap& map : clothMaps()) {
        outputs.push_back(map.flag);
        outputs.push_back(map.range);
    }
    return outputs;
}

// A set makes the comparison independent of the order in which plugs are dirtied and of how often
// one is.
std::set<std::string> namesOf(std::initializer_list<const MObject*> attributes) {
    std::set<std::string> names;
    for (const MObject* attribute : attributes) {
        names.insert(MFnAttribute(*attribute).name().asChar());
    }
    return names;
}

// Each case makes the outputs clean, sets one input and compares the names of the plugs that the
// node reported dirty. Both too many and too few names fail: the first costs needless evaluation,
// the second leaves stale results.
TEST_F(ClothAttributesTest, WhatEachInputDirties) {
    // The output mesh computes, and so is clean before each input is set, only with a garment to load.
    connectGarment();
    using C = wfCloth;
    // The group that recurs for inputs which change the simulated result: the mesh, the state and
    // the last mesh. The change notification is not part of it; active and currentTime add that.
    const std::set<std::string> meshAndState = namesOf({&C::outputMesh, &C::clothState, &C::lastMesh});
    const std::set<std::string> none;
    struct Case {
        const MObject* input;
        std::set<std::string> dirtied;
    };
    // Several inputs dirty just part of the group: showStrain affects the output mesh alone, while
    // cacheWrittenFlag affects the state alone. Settings such as density or thickness dirty
    // nothing, so changing them does not by itself make the mesh compute again.
    std::vector<Case> cases{
        {&C::active, namesOf({&C::inputGeomChangeNotify, &C::outputMesh, &C::clothState, &C::lastMesh})},
        {&C::currentTime, namesOf({&C::inputGeomChangeNotify, &C::outputMesh, &C::clothState, &C::lastMesh})},
        {&C::startTime, meshAndState},
        {&C::cacheName, meshAndState},
        {&C::cacheFolder, meshAndState},
        {&C::forceUpdate, meshAndState},
        {&C::showStrain, namesOf({&C::outputMesh})},
        {&C::localSimulation, namesOf({&C::outputMesh, &C::clothState})},
        {&C::showInternalMesh, namesOf({&C::outputMesh, &C::lastMesh})},
        {&C::panelMeshOutputMode, namesOf({&C::outputMesh, &C::lastMesh})},
        {&C::cacheWrittenFlag, namesOf({&C::clothState})},
        {&C::currentStateNumVertices, namesOf({&C::outputMesh})},
        {&C::density, none},
        {&C::bendYield, none},
        {&C::thickness, none},
        {&C::cacheSubframes, none},
        {&C::partialResimulation, none},
        {&C::selfCollision, none},
        {&C::overrideGravity, none},
    };
    for (const ClothMap& map : clothMaps()) {
        // Setting a map dirties its flag and neither its range nor the output mesh.
        cases.push_back({map.map, namesOf({map.flag})});
    }
    for (const Case& c : cases) {
        // The outputs are read again for each case, because the input set in the case before has
        // left some of them dirty.
        for (const MObject* output : watchedOutputs()) {
            MObject value;
            plug(*output).getValue(value);
        }
        // The record is emptied after the reads and right before the input is set, so that it
        // holds nothing but what this one change causes.
        cloth().dirtied.clear();
        MPlug input = plug(*c.input);
        const std::string name = MFnAttribute(*c.input).name().asChar();
        // The typed inputs among the cases are double arrays, except for the two cache names,
        // which are strings and go to the next branch. The array's length of 3 matches the one
        // triangle.
        if (c.input->apiType() == MFn::kTypedAttribute && name != "cacheName" && name != "cacheFolder") {
            input.setValue(MFnDoubleArrayData().create(MDoubleArray(3, 0.25)));
        } else if (name == "cacheName" || name == "cacheFolder") {
            input.setValue(MString("/c/shirt"));
        } else {
            // One more than the current value stays within the limits of the numeric inputs listed
            // here: bendYield goes from 0 to 1 and cacheSubframes from 1 to 2.
            input.setValue(input.asDouble() + 1.0);
        }
        // The input itself and its parent compound may be reported as well: setting
        // currentStateNumVertices also touches currentState. Neither is an output, so both are
        // taken out of the copy; erasing a name that is not there does nothing.
        std::set<std::string> dirtied = cloth().dirtied;
        dirtied.erase(name);
        dirtied.erase("currentState");
        EXPECT_EQ(dirtied, c.dirtied) << name;
    }
}

// Follows the maps through three calls: one that refills those of the wrong length, one that
// resets them all, and one with no vertices at all.
TEST_F(ClothAttributesTest, InitMapsRefillsMapsToTheVertexCount) {
    MeshGeometry triangle;
    // Nine numbers are three vertices. The mesh record takes the positions without any faces, and
    // initMaps gets its vertex count from there.
    triangle.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    ASSERT_TRUE(cloth().meshRecord.loadFromMeshGeometry(&triangle));
    // The index is the map's place in clothMaps(). Wrinkle at 9 and solution at 12 fit the order
    // of the MM rows in the table, where compression comes last, and not that of the map rows.
    const auto setMap = [&](int index, unsigned length, double value) {
        plug(*clothMaps()[index].map).setValue(MFnDoubleArrayData().create(MDoubleArray(length, value)));
    };
    const auto mapValues = [&](int index) {
        return MFnDoubleArrayData(plug(*clothMaps()[index].map).asMObject()).array();
    };
    setMap(0, 3, 0.7); // density: of the vertex count, kept
    setMap(9, 4, 0.2); // wrinkle: one too many, refilled whole
    // The strain map is written by the node and is not one of the cloth maps. Two values fit no
    // vertex count used here, so a call that treated it like the others would change it.
    plug(wfCloth::strainMap).setValue(MFnDoubleArrayData().create(MDoubleArray(2, 9.0)));
    // With false, the length decides: a map that has one value per vertex keeps what was painted.
    cloth().initMaps(false);
    EXPECT_EQ(mapValues(0), MDoubleArray(3, 0.7));
    // The 0.2 values are gone as well: the map is not cut down to three entries but filled anew
    // with its neutral value, 0.5.
    EXPECT_EQ(mapValues(9), MDoubleArray(3, 0.5));
    // Maps that were not set before the call also get one value per vertex.
    for (int i = 0; i < kClothMapCount; ++i) {
        EXPECT_EQ(mapValues(i).length(), 3u) << i;
    }
    // With true, the maps are reset whatever their length, so the density map loses the 0.7 that
    // the first call had kept.
    cloth().initMaps(true);
    for (int i = 0; i < kClothMapCount; ++i) {
        EXPECT_EQ(mapValues(i), MDoubleArray(3, mapNeutralValues[i])) << i;
    }
    EXPECT_EQ(mapValues(12), MDoubleArray(3, 0.0)) << "the solution map";
    // Neither call has touched the strain map, in length or in values.
    EXPECT_EQ(MFnDoubleArrayData(plug(wfCloth::strainMap).asMObject()).array(), MDoubleArray(2, 9.0));

    // Geometry without vertices still loads. The maps hold three values from the calls before,
    // which no longer match a count of zero, so they must become empty arrays and not keep their
    // old length.
    MeshGeometry empty;
    ASSERT_TRUE(cloth().meshRecord.loadFromMeshGeometry(&empty));
    cloth().initMaps(false);
    for (int i = 0; i < kClothMapCount; ++i) {
        EXPECT_EQ(mapValues(i).length(), 0u) << i;
    }
}

} // namespace
