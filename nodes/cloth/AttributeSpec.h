#pragma once

#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

#include <array>
#include <optional>

// One attribute of a node type as data: its names, kind, default, limits and the flags that differ from a
// new attribute's (readable, writable, storable, connectable, not keyable, not hidden, not an array).
enum class AttributeKind {
    kBool,
    kInt,
    kDouble,
    kDouble2,
    kDouble3,
    kString,
    kDoubleArray,
    kIntArray,
    kMatrix,
    kVectorArray,
    kMesh,
    kMeshData,
    kTime,
    kMessage,
    kCompound,
};

namespace AttributeFlag {
inline constexpr unsigned kKeyable = 1u << 0;
inline constexpr unsigned kNotStorable = 1u << 1;
inline constexpr unsigned kNotWritable = 1u << 2;
inline constexpr unsigned kNotReadable = 1u << 3;
inline constexpr unsigned kHidden = 1u << 4;
inline constexpr unsigned kArray = 1u << 5;
inline constexpr unsigned kIndexDoesNotMatter = 1u << 6;
} // namespace AttributeFlag

struct AttributeLimits {
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> softMax;
    std::optional<double> softMin{};
};

struct AttributeSpec {
    const char* longName;
    const char* shortName;
    AttributeKind kind;
    // Numeric kinds: the default of each component.
    std::array<double, 3> defaults{};
    AttributeLimits limits{};
    unsigned flags = 0;
};

// Creates the attribute with its names, kind and default, then applies its default, limits and flags. A
// compound takes `children` in order. The creation's status is stored in `status`; the settings' are not
// examined.
MObject createAttribute(const AttributeSpec& spec, const std::array<const MObject*, 3>& children = {},
                        MStatus* status = nullptr);
