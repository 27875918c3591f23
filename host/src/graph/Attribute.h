#pragma once

#include <maya/MFnData.h>
#include <maya/MFnNumericData.h>
#include <maya/MTypeId.h>

#include "graph/DataValue.h"
#include "values/HostObject.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace wfhost {

class NodeClass;

enum class AttributeKind { Numeric, Typed, Unit, Enum, Message, Compound, Matrix };
enum class UnitKind { None, Angle, Distance, Time };

struct AttributeFlags {
    bool readable = true;
    bool writable = true;
    bool storable = true;
    bool keyable = false;
    bool hidden = false;
    bool connectable = true;
    bool array = false;
    bool indexMatters = true;
    bool cached = true;
    bool usesArrayDataBuilder = false;
};

// Limits apply to values that a user sets, never to what compute writes. Hard limits clamp; soft limits
// only guide an editor.
struct AttributeLimits {
    std::optional<double> hardMin;
    std::optional<double> hardMax;
    std::optional<double> softMin;
    std::optional<double> softMax;
};

// An attribute as the attribute function sets make it. One object may serve several node types; the
// position it takes in each is kept in `placements`.
class Attribute : public HostObject {
public:
    struct Placement {
        const NodeClass* nodeClass = nullptr;
        unsigned id = 0;       // position among all attributes of the node type
        unsigned topIndex = 0; // position among its top-level attributes (top-level attributes only)
    };

    MFn::Type apiType() const override;
    bool hasFn(MFn::Type type) const override;

    std::string longName;
    std::string shortName;
    AttributeKind kind = AttributeKind::Numeric;
    MFnNumericData::Type numericType = MFnNumericData::kDouble;
    MFnData::Type dataType = MFnData::kInvalid;
    MTypeId pluginTypeId;
    UnitKind unit = UnitKind::None;
    DataValue defaultValue;
    AttributeLimits limits;
    std::vector<std::pair<std::string, short>> enumFields;
    AttributeFlags flags;

    std::vector<std::shared_ptr<Attribute>> children;
    Attribute* parent = nullptr;
    unsigned indexInParent = 0;
    // How many array attributes lie on the way from the top-level attribute to this one, itself included.
    unsigned arrayDepth = 0;
    // Base attributes have the same id and top-level index in every node type.
    std::optional<Placement> basePlacement;
    std::vector<Placement> placements;

    bool isCompound() const { return !children.empty() || kind == AttributeKind::Compound; }
    // Numeric compounds (double3 and the like) read and write their children as one value.
    bool isNumericCompound() const { return kind == AttributeKind::Numeric && !children.empty(); }
    // One number: numeric, unit and enum attributes without children.
    bool holdsNumber() const {
        return children.empty() &&
               (kind == AttributeKind::Numeric || kind == AttributeKind::Unit || kind == AttributeKind::Enum);
    }
    // One number, or a compound of plain numbers (a double3, an animation key's time and value), which
    // scripts set with a list of numbers.
    bool holdsNumbers() const {
        return holdsNumber() || (isCompound() && !children.empty() &&
                                 std::all_of(children.begin(), children.end(), [](const auto& c) {
                                     return c->holdsNumber() && !c->flags.array;
                                 }));
    }
    bool holdsMatrix() const {
        return kind == AttributeKind::Matrix ||
               (kind == AttributeKind::Typed && dataType == MFnData::kMatrix);
    }
    bool holdsString() const { return kind == AttributeKind::Typed && dataType == MFnData::kString; }
    const Placement* placementIn(const NodeClass& nodeClass) const;
    const Attribute* topLevel() const;
    bool isAncestorOf(const Attribute& other) const;
    // Sets the parent links and array depths of the children, recursively.
    void adoptChildren();
};

} // namespace wfhost
