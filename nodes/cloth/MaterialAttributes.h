#pragma once

#include "nodes/cloth/AttributeSpec.h"

#include <span>

// The material values that a cloth carries for itself and a material node carries for the patterns it is
// connected to, under the same long names, defaults, limits and flags; the solver reads them by long name
// from either. Listed in the material node's order.
enum class Material {
    kDensity,
    kStretch,
    kOverrideCompression,
    kCompression,
    kShear,
    kBend,
    kStretchDamp,
    kBendDamp,
    kViscousDamp,
    kAirDrag,
    kRubber,
    kFriction,
    kBendYield,
    kBendPlasticity,
    kPressure,
    kLengthScale,
    kGravity,
    kOverrideGravity,
};

// The 18 material attributes in the material node's order; `lengthScale` has the material node's short
// name "lsc" here (the cloth's is "lc").
std::span<const AttributeSpec> materialAttributes();

const AttributeSpec& materialAttribute(Material material);
