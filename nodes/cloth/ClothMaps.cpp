// The cloth's per-vertex maps in map order.
#include "nodes/cloth/ClothMaps.h"

#include "nodes/cloth/wfCloth.h"

// Ties each of the cloth's maps to its attribute handles and works out what a map's flag and range
// outputs show. A row holds the addresses of wfCloth's static handles, so a handle assigned after
// the table is built is still seen through it. The row number is the map's number and also picks
// its entry in mapNeutralValues, so a row may only move together with its neutral value: row 9,
// the wrinkle map, pairs with 0.5 and row 12, the solution map, with 0.0.
const std::array<ClothMap, kClothMapCount>& clothMaps() {
    // Built once, at the first call, and valid until the program ends. A row left out would still
    // compile and leave null pointers at the end.
    static const std::array<ClothMap, kClothMapCount> maps{{
        {&wfCloth::densityMap, &wfCloth::densityMapFlag, &wfCloth::densityMapMM},
        {&wfCloth::stretchMap, &wfCloth::stretchMapFlag, &wfCloth::stretchMapMM},
        {&wfCloth::compressionMap, &wfCloth::compressionMapFlag, &wfCloth::compressionMapMM},
        {&wfCloth::shearMap, &wfCloth::shearMapFlag, &wfCloth::shearMapMM},
        {&wfCloth::stretchDampMap, &wfCloth::stretchDampMapFlag, &wfCloth::stretchDampMapMM},
        {&wfCloth::rubberMap, &wfCloth::rubberMapFlag, &wfCloth::rubberMapMM},
        {&wfCloth::bendMap, &wfCloth::bendMapFlag, &wfCloth::bendMapMM},
        {&wfCloth::bendDampMap, &wfCloth::bendDampMapFlag, &wfCloth::bendDampMapMM},
        {&wfCloth::plasticityMap, &wfCloth::plasticityMapFlag, &wfCloth::plasticityMapMM},
        {&wfCloth::wrinkleMap, &wfCloth::wrinkleMapFlag, &wfCloth::wrinkleMapMM},
        {&wfCloth::selfCollisionMap, &wfCloth::selfCollisionMapFlag, &wfCloth::selfCollisionMapMM},
        {&wfCloth::solidCollisionMap, &wfCloth::solidCollisionMapFlag, &wfCloth::solidCollisionMapMM},
        {&wfCloth::solutionMap, &wfCloth::solutionMapFlag, &wfCloth::solutionMapMM},
        {&wfCloth::airDragMap, &wfCloth::airDragMapFlag, &wfCloth::airDragMapMM},
        {&wfCloth::fieldMap, &wfCloth::fieldMapFlag, &wfCloth::fieldMapMM},
        {&wfCloth::frictionMap, &wfCloth::frictionMapFlag, &wfCloth::frictionMapMM},
        {&wfCloth::softConstraintMap, &wfCloth::softConstraintMapFlag, &wfCloth::softConstraintMapMM},
        {&wfCloth::proximityCriterionMap, &wfCloth::proximityCriterionMapFlag,
         &wfCloth::proximityCriterionMapMM},
        {&wfCloth::viscousDampMap, &wfCloth::viscousDampMapFlag, &wfCloth::viscousDampMapMM},
        {&wfCloth::lengthScaleMap, &wfCloth::lengthScaleMapFlag, &wfCloth::lengthScaleMapMM},
        {&wfCloth::thicknessMap, &wfCloth::thicknessMapFlag, &wfCloth::thicknessMapMM},
        {&wfCloth::pressureMap, &wfCloth::pressureMapFlag, &wfCloth::pressureMapMM},
        {&wfCloth::gravityMap, &wfCloth::gravityMapFlag, &wfCloth::gravityMapMM},
    }};
    return maps;
}

MapRange mapRange(std::span<const double> values, std::size_t vertexCount, double neutralValue) {
    // An empty map must leave here even when the vertex count is 0 as well, since front() below
    // needs a value.
    if (values.empty() || values.size() != vertexCount) {
        return {};
    }
    // Both ends start at the first value rather than at 0, so a map of 2 and 3 gives (2, 3) and
    // not (0, 3).
    MapRange range{false, values.front(), values.front()};
    for (const double value : values.subspan(1)) {
        if (value < range.min) {
            range.min = value;
        } else if (value > range.max) {
            range.max = value;
        }
    }
    // Both ends equal the neutral value only when nothing in between differs: with neutral value
    // 1, the values 1, 0.5, 1 give (0.5, 1) and a true flag.
    range.flag = range.min != neutralValue || range.max != neutralValue;
    return range;
}
