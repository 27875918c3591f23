// The material attributes shared by the cloth and the material node.
#include "nodes/cloth/MaterialAttributes.h"

#include <array>

namespace {

using AttributeFlag::kKeyable;

constexpr AttributeSpec keyableDouble(const char* longName, const char* shortName, double value,
                                      AttributeLimits limits) {
    return {longName, shortName, AttributeKind::kDouble, {value}, limits, kKeyable};
}

// Every material double stops at 0 below; above, only the two angles of plasticity stop.
constexpr AttributeLimits softMax(double value) {
    return {0.0, std::nullopt, value};
}

constexpr AttributeLimits hardMax(double value) {
    return {0.0, value, std::nullopt};
}

const std::array<AttributeSpec, 18> kMaterialAttributes{{
    keyableDouble("density", "d", 0.01, softMax(10)),
    keyableDouble("stretch", "st", 100, softMax(500)),
    {"overrideCompression", "ocpr", AttributeKind::kBool, {}, {}, kKeyable},
    keyableDouble("compression", "cpr", 100, softMax(500)),
    keyableDouble("shear", "sh", 0.1, softMax(1)),
    keyableDouble("bend", "b", 0.1, softMax(20)),
    keyableDouble("stretchDamp", "std", 0.01, softMax(1)),
    keyableDouble("bendDamp", "bd", 0.001, softMax(1)),
    keyableDouble("viscousDamp", "vd", 0, softMax(1)),
    keyableDouble("airDrag", "ad", 0.01, softMax(1)),
    keyableDouble("rubber", "rub", 1, softMax(1)),
    keyableDouble("friction", "f", 0, softMax(10)),
    // Degrees.
    keyableDouble("bendYield", "by", 0, hardMax(180)),
    keyableDouble("bendPlasticity", "bp", 0, hardMax(1)),
    keyableDouble("pressure", "prs", 0, softMax(1)),
    keyableDouble("lengthScale", "lsc", 1, softMax(100)),
    // An acceleration, used in place of the solver's own only with overrideGravity on.
    {"gravity", "gv", AttributeKind::kDouble3, {0, -980, 0}, {}, kKeyable},
    {"overrideGravity", "ogrv", AttributeKind::kBool, {}, {}, 0},
}};

} // namespace

std::span<const AttributeSpec> materialAttributes() {
    return kMaterialAttributes;
}

const AttributeSpec& materialAttribute(Material material) {
    return kMaterialAttributes[static_cast<std::size_t>(material)];
}
