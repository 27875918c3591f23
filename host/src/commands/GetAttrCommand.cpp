/*
 * Answers getAttr by resolving the plug name, refusing plugs with no single value to show, and
 * converting the slot that readPlug supplies into a command result. The attribute's description,
 * not the slot, decides the result's kind.
 */
#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"
#include "commands/UserNumbers.h"

#include "graph/PlugPaths.h"
#include "plugs/PlugAccess.h"

namespace wfhost {

namespace {

// An enum is whole whatever its numeric type. The integer types count only for the Numeric kind,
// so a unit attribute is shown as a double. Booleans are left out because resultOf tests for them
// first.
bool isWhole(const Attribute& attribute) {
    if (attribute.kind == AttributeKind::Enum) {
        return true;
    }
    switch (attribute.numericType) {
    case MFnNumericData::kByte:
    case MFnNumericData::kChar:
    case MFnNumericData::kShort:
    case MFnNumericData::kLong:
    case MFnNumericData::kInt64:
        return attribute.kind == AttributeKind::Numeric;
    default:
        return false;
    }
}

CommandResult resultOf(const Slot& slot, const Attribute& attribute) {
    using Kind = CommandResult::Kind;
    if (attribute.holdsString()) {
        return CommandResult::ofText(slot.value.text.str());
    }
    std::vector<double> numbers;
    if (attribute.holdsMatrix()) {
        const MMatrix& matrix = slot.value.matrixOrIdentity();
        // Flattens row by row: i = 6 reads row 1, column 2.
        for (unsigned i = 0; i < 16; ++i) {
            numbers.push_back(matrix[i / 4][i % 4]);
        }
        return CommandResult::ofNumbers(Kind::DoubleArray, std::move(numbers));
    }
    // Holding numbers but not one number means a numeric compound. The slot's children are read in
    // step with the attribute's, so both must have the same order and length.
    if (attribute.holdsNumbers() && !attribute.holdsNumber()) {
        for (std::size_t i = 0; i < attribute.children.size(); ++i) {
            numbers.push_back(shownNumber(slot.children[i].value, *attribute.children[i]));
        }
        return CommandResult::ofNumbers(Kind::DoubleArray, std::move(numbers));
    }
    const bool isBoolean =
        attribute.kind == AttributeKind::Numeric && attribute.numericType == MFnNumericData::kBoolean;
    const Kind kind = isBoolean ? Kind::Bool : (isWhole(attribute) ? Kind::Int : Kind::Double);
    return CommandResult::ofNumbers(kind, {shownNumber(slot.value, attribute)});
}

} // namespace

// getAttr PLUG: the plug's value, evaluated: numbers in UI units, numeric compounds and matrices as arrays,
// strings as text.
MStatus getAttrCommand(const MArgList& args, CommandResult& result) {
    static const CommandSyntax syntax{"getAttr", {}, 1, 1, "Give one plug."};
    const auto parsed = CommandArguments::parse(syntax, args);
    // When parsing fails, the fallbacks carry that through to the single test below. It returns
    // without a message because parse or findPlugByName has already shown one.
    const std::string name = parsed ? parsed->positionalText(0) : std::string();
    const auto reference = parsed ? findPlugByName("getAttr", name) : std::nullopt;
    if (!reference) {
        return MS::kFailure;
    }
    const Attribute& attribute = *reference->path.attribute;
    const bool shown = attribute.holdsNumbers() || attribute.holdsString() || attribute.holdsMatrix();
    // A range or a whole array has many values, and a path that is not specific does not settle on
    // one element, so these are refused before anything is evaluated.
    if (reference->range || isArrayPlug(reference->path) || !isSpecific(reference->path) || !shown) {
        return commandError("getAttr: The value of '" + name + "' cannot be shown.");
    }
    // The result is filled inside the callback, while the slot is at hand, and resultOf copies the
    // numbers or text out of it.
    const MStatus status = readPlug(reference->plug(), MDGContext::fsNormal,
                                    [&](const Slot& slot) { result = resultOf(slot, attribute); });
    return status ? status : commandError("getAttr: '" + name + "' could not be evaluated.");
}

} // namespace wfhost
