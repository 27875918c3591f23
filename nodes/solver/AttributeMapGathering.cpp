// Concatenates the 23 per-vertex maps of the merged cloths and hands each to its solver setter, with the
// solver node's collision region ids.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/solver/ClothWalk.h"

#include <maya/MFnDoubleArrayData.h>
#include <maya/MFnIntArrayData.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

// How a cloth's switches change a map on its way to the solver.
enum class MapRule {
    kAsStored,
    kZeroWithoutSelfCollision,
    kZeroWithoutSolidCollision,
    // Goes out as stored while the cloth's overrideProximityCriterion is off; when it is on, each
    // value is multiplied by the cloth's proximityCriterion and negated. kThicknessDistance works
    // the same way with overrideThickness and thickness.
    kProximityDistance,
    kThicknessDistance
};

// Ties a cloth attribute to the solver setter that takes the merged map. The member pointer lets
// one loop serve every row, so a new map needs only a row here and a larger array size.
struct MapRow {
    const char* plugName;
    bool (wfSolverAPI::*setter)(const std::vector<double>&);
    MapRule rule;
};

// In the order the solver receives them.
constexpr std::array<MapRow, 23> kMaps{{
    {"densityMap", &wfSolverAPI::setDensityMap, MapRule::kAsStored},
    {"stretchMap", &wfSolverAPI::setStretchMap, MapRule::kAsStored},
    {"shearMap", &wfSolverAPI::setShearMap, MapRule::kAsStored},
    {"stretchDampMap", &wfSolverAPI::setStretchDampMap, MapRule::kAsStored},
    {"rubberMap", &wfSolverAPI::setRubberMap, MapRule::kAsStored},
    {"bendMap", &wfSolverAPI::setBendMap, MapRule::kAsStored},
    {"bendDampMap", &wfSolverAPI::setBendDampMap, MapRule::kAsStored},
    {"plasticityMap", &wfSolverAPI::setPlasticityMap, MapRule::kAsStored},
    {"wrinkleMap", &wfSolverAPI::setWrinkleMap, MapRule::kAsStored},
    {"selfCollisionMap", &wfSolverAPI::setSelfCollisionMap, MapRule::kZeroWithoutSelfCollision},
    {"solidCollisionMap", &wfSolverAPI::setSolidCollisionMap, MapRule::kZeroWithoutSolidCollision},
    {"solutionMap", &wfSolverAPI::setSolutionMap, MapRule::kAsStored},
    {"airDragMap", &wfSolverAPI::setAirDragMap, MapRule::kAsStored},
    {"fieldMap", &wfSolverAPI::setFieldMap, MapRule::kAsStored},
    {"frictionMap", &wfSolverAPI::setFrictionMap, MapRule::kAsStored},
    {"softConstraintMap", &wfSolverAPI::setSoftConstraintMap, MapRule::kAsStored},
    {"proximityCriterionMap", &wfSolverAPI::setProximityCriterionMap, MapRule::kProximityDistance},
    {"viscousDampMap", &wfSolverAPI::setViscousDampMap, MapRule::kAsStored},
    {"lengthScaleMap", &wfSolverAPI::setLengthScaleMap, MapRule::kAsStored},
    {"thicknessMap", &wfSolverAPI::setThicknessMap, MapRule::kThicknessDistance},
    {"pressureMap", &wfSolverAPI::setPressureMap, MapRule::kAsStored},
    {"gravityMap", &wfSolverAPI::setGravityMap, MapRule::kAsStored},
    {"compressionMap", &wfSolverAPI::setCompressionMap, MapRule::kAsStored},
}};

// A cloth without the attribute counts as switched off: its collision maps then go out as zeros,
// and its distance maps go out as stored.
bool readSwitch(const MObject& cloth, const char* name, const MDGContext& context) {
    const MPlug plug = namedPlug(cloth, name);
    return !plug.isNull() && plug.asBool(context);
}

// The cloth's switches as they bear on its maps.
struct ClothMapSwitches {
    bool selfCollision;
    bool solidCollision;
    bool overrideProximityCriterion;
    bool overrideThickness;
};

// The cloth's own distance, as a negative absolute distance per map value.
void appendDistances(const MDoubleArray& values, double distance, std::vector<double>& list) {
    for (const double value : values) {
        // With a distance of 2.0, a map value of 0.5 becomes -1.0 and a value of 1.0 becomes -2.0.
        list.push_back(-(value * distance));
    }
}

// Appends one cloth's values for one map to the list and never clears it, so the caller must pass
// it empty to measure this cloth's share. Each rule either appends its own values and returns, or
// breaks out to the plain copy at the end.
void appendMap(const MObject& cloth, const MapRow& row, const ClothMapSwitches& switches,
               const MDGContext& context, std::vector<double>& list) {
    const MPlug plug = namedPlug(cloth, row.plugName);
    if (plug.isNull()) {
        // The list stays empty, so for a cloth with vertices the caller's size check fails and the
        // whole merged map is withheld, not just this cloth's part.
        return;
    }
    const MFnDoubleArrayData data(plug.asMObject(context));
    switch (row.rule) {
    case MapRule::kZeroWithoutSelfCollision:
    case MapRule::kZeroWithoutSolidCollision:
        // Both collision rules share this branch; the rule picks which of the two switches
        // decides.
        if (!(row.rule == MapRule::kZeroWithoutSelfCollision ? switches.selfCollision
                                                             : switches.solidCollision)) {
            // Zeros are written rather than nothing, because an empty list would fail the caller's
            // size check and leave the solver with its earlier map. Taking the stored length keeps
            // a map of the wrong size detectable.
            list.insert(list.end(), data.length(), 0.0);
            return;
        }
        break;
    case MapRule::kProximityDistance:
        if (switches.overrideProximityCriterion) {
            appendDistances(data.array(), namedPlug(cloth, "proximityCriterion").asDouble(context), list);
            return;
        }
        break;
    case MapRule::kThicknessDistance:
        if (switches.overrideThickness) {
            appendDistances(data.array(), namedPlug(cloth, "thickness").asDouble(context), list);
            return;
        }
        break;
    case MapRule::kAsStored:
        break;
    }
    appendDoubleArrayDataToVector(data, list);
}

// Each map of the merged mesh, filled cloth by cloth at the cloths' offsets.
struct MergedMap {
    std::vector<double> values;
    // Counts the vertices written so far; compared with the merged total at the end, it reveals
    // cloths the walk did not visit.
    std::size_t filled = 0;
    // False once a cloth's map is not one value per vertex: its values would land on another cloth's.
    bool fits = true;
};

} // namespace

// Fills all maps in one walk over the active merged cloths, then hands over only the complete
// ones. Each map is judged on its own, so one bad map does not hold back the others.
void wfSolver::readAttributeMaps(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    const std::size_t vertexCount = static_cast<std::size_t>(solverApi->getVertexCount());
    std::array<MergedMap, kMaps.size()> maps;
    for (MergedMap& map : maps) {
        map.values.resize(vertexCount);
    }
    const double thicknessUnit = solverApi->getThickness();
    std::vector<double> clothValues;
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const ClothMapSwitches switches{readSwitch(cloth, "selfCollision", context),
                                        readSwitch(cloth, "solidCollision", context),
                                        readSwitch(cloth, "overrideProximityCriterion", context),
                                        readSwitch(cloth, "overrideThickness", context)};
        // Without their overrides, the cloth's distances show the solver's automatic one.
        if (!switches.overrideProximityCriterion) {
            // The switches were read before this write, and appendMap reads the plug only when the
            // override is on, so the displayed value does not enter the map.
            namedPlug(cloth, "proximityCriterion").setDouble(thicknessUnit);
        }
        if (!switches.overrideThickness) {
            namedPlug(cloth, "thickness").setDouble(thicknessUnit);
        }
        for (std::size_t m = 0; m < kMaps.size(); ++m) {
            clothValues.clear();
            appendMap(cloth, kMaps[m], switches, context, clothValues);
            MergedMap& map = maps[m];
            const auto count = static_cast<std::size_t>(entry.vertexCount);
            const auto offset = static_cast<std::size_t>(entry.vertexOffset);
            // The range test also protects the copy below, which would otherwise write past the
            // end of the merged values.
            if (clothValues.size() != count || offset + count > vertexCount) {
                map.fits = false;
                continue;
            }
            std::copy(clothValues.begin(), clothValues.end(),
                      map.values.begin() + static_cast<std::ptrdiff_t>(offset));
            map.filled += count;
        }
    });
    // A map short of any vertex is not handed over: the solver keeps what it had for it.
    for (std::size_t m = 0; m < kMaps.size(); ++m) {
        // With cloths of 4 and 6 vertices at offsets 0 and 4, both visits bring filled to 10 and
        // the map is set. If the second cloth is inactive, filled stops at 4 and the setter is not
        // called, so the zeros left in its range never reach the solver.
        if (maps[m].fits && maps[m].filled == vertexCount) {
            (solverApi.get()->*kMaps[m].setter)(maps[m].values);
        }
    }
    const MFnIntArrayData regionData(MPlug(thisMObject(), selfColorMap).asMObject(context));
    // The region ids come from the solver node itself and already cover the merged mesh, so they
    // need no offsets. Their length must match both the node's mesh record and the solver's vertex
    // count; otherwise the solver is not given them.
    if (regionData.length() == meshRecord.points.length()) {
        std::vector<int> regionIds;
        intArrayToVector(regionData.array(), regionIds);
        if (regionIds.size() == vertexCount) {
            solverApi->setCollisionRegionMap(regionIds);
        }
    }
}
