/*
 * Writes the values of one setAttr command into a plug, or into the elements of an index range.
 * setAttrCommand separates the plug name, the type and the value arguments, resolves the plug and
 * hands them to a SetAttr object that lives for one run() call. run() first refuses plugs that
 * must not be written, then picks the path for numbers, a string, a matrix or registered data.
 * Values travel as positions in the argument list and are converted only when they are needed.
 */
#include "commands/CommandArguments.h"
#include "commands/HostCommands.h"
#include "commands/NameLookup.h"
#include "commands/UserNumbers.h"

#include "HostState.h"
#include "data/DataObject.h"
#include "graph/PlugPaths.h"
#include "plugs/PlugAccess.h"

#include <array>

namespace wfhost {

namespace {

// One setAttr: the plugs it fills (one, or the elements of a range), its -type and its value arguments.
class SetAttr {
public:
    // The reference and the argument list are kept by reference, so both must outlive this object.
    // The entries of values are indices into args, not the values themselves.
    SetAttr(const PlugReference& reference, std::string name, std::string type, const MArgList& args,
            std::vector<unsigned> values)
        : reference_(reference), attribute_(*reference.path.attribute), name_(std::move(name)),
          type_(std::move(type)), args_(args), values_(std::move(values)) {}

    MStatus run() {
        const PlugPath& path = reference_.path;
        // An array plug as a whole takes no value, so it passes only with a range that names its
        // elements.
        if (!isSpecific(path) || (isArrayPlug(path) && !reference_.range)) {
            return commandError("setAttr: '" + name_ + "' needs an element index.");
        }
        // Reading a scene skips this check, so a scene file can set attributes that a script
        // cannot.
        if (!HostState::get().readingScene && !attribute_.flags.writable) {
            return commandError("setAttr: The attribute '" + name_ + "' is not writable.");
        }
        // All targets are checked before the first write, so one connected element in a range
        // stops the command with nothing changed.
        for (const PlugPath& path : targets()) {
            if (isConnected(path)) {
                return commandError("setAttr: The attribute '" + name_ +
                                    "' is connected and cannot be modified.");
            }
        }
        // Numbers come first because they need no -type and are the one kind that can fill a
        // range. The branches below can therefore rely on a single plug.
        if (attribute_.holdsNumbers()) {
            return setNumbers();
        }
        if (reference_.range) {
            return commandError("setAttr: Only numbers can be set over an index range ('" + name_ + "').");
        }
        if (type_ == "string" && attribute_.holdsString()) {
            return values_.size() == 1 ? reference_.plug().setValue(args_.asString(values_[0]))
                                       : wrongCount(1);
        }
        if (type_ == "matrix" && attribute_.holdsMatrix()) {
            return setMatrix();
        }
        // "string" and "matrix" are kept out, so using them on an attribute of another kind
        // reaches the error below instead of a search for a data type of that name.
        if (!type_.empty() && type_ != "string" && type_ != "matrix") {
            return setData();
        }
        return commandError("setAttr: '" + name_ + "' does not take a value of type '" + type_ + "'.");
    }

private:
    std::vector<PlugPath> targets() const {
        if (!reference_.range) {
            return {reference_.path};
        }
        const PlugPath array = *parentPath(reference_.path);
        std::vector<PlugPath> paths;
        // Both ends are included: "[2:5]" gives the four elements 2, 3, 4 and 5.
        for (unsigned index = reference_.range->first; index <= reference_.range->second; ++index) {
            paths.push_back(elementPath(array, index));
        }
        return paths;
    }

    bool isConnected(const PlugPath& path) const {
        for (const auto& connection : reference_.node->incoming) {
            if (areRelated(connection->destinationPath, path)) {
                return true;
            }
        }
        return false;
    }

    MStatus wrongCount(std::size_t wanted) const {
        return commandError("setAttr: '" + name_ + "' takes " + std::to_string(wanted) + " values, not " +
                            std::to_string(values_.size()) + ".");
    }

    // Shows the error itself, so a caller that gets nothing just returns failure. The attribute
    // passed in is the one being filled, which for a compound is a child, while the message gives
    // the name from the script.
    std::optional<double> number(unsigned position, const Attribute& attribute) const {
        MStatus status;
        const bool isBoolean =
            attribute.kind == AttributeKind::Numeric && attribute.numericType == MFnNumericData::kBoolean;
        // A boolean becomes 1.0 or 0.0, so the code after this handles doubles only.
        const double value = isBoolean ? (args_.asBool(values_[position], &status) ? 1.0 : 0.0)
                                       : args_.asDouble(values_[position], &status);
        if (!status || !shownNumberFits(attribute, value)) {
            commandError("setAttr: '" + args_.asString(values_[position]).str() + "' is not a value for '" +
                         name_ + "'.");
            return std::nullopt;
        }
        return value;
    }

    // A number per element, or a number per child of a compound of numbers ("-type double3" optional).
    MStatus setNumbers() {
        // Values needed per target: 1 for a plain number, or one per child, so 3 for a compound of
        // three numbers.
        const std::size_t width = attribute_.holdsNumber() ? 1 : attribute_.children.size();
        if (!type_.empty() && !namesNumericCompound(width)) {
            return commandError("setAttr: '" + name_ + "' does not take a value of type '" + type_ + "'.");
        }
        const std::vector<PlugPath> paths = targets();
        // The count must match exactly before anything is written. A compound of three over
        // "[2:5]" needs 3 * 4 = 12 values.
        if (values_.size() != width * paths.size()) {
            return wrongCount(width * paths.size());
        }
        // Runs on across all targets and is not reset per element: with width 3, the second
        // element's first child reads position 3.
        unsigned position = 0;
        for (const PlugPath& path : paths) {
            for (std::size_t k = 0; k < width; ++k) {
                const PlugPath target =
                    attribute_.holdsNumber() ? path : childPath(path, *attribute_.children[k]);
                const auto value = number(position++, *target.attribute);
                if (!value) {
                    return MS::kFailure;
                }
                // Each value is written before the next is converted, so when a later one fails,
                // the earlier ones stay set.
                const MStatus status = setShownNumber(MPlug(reference_.node, target), *value);
                if (!status) {
                    return status;
                }
            }
        }
        return MS::kSuccess;
    }

    // Only the count has to agree with the attribute, not the number type: with width 3 both
    // "double3" and "short3" pass and "double2" does not. A single number matches none of these
    // names.
    bool namesNumericCompound(std::size_t width) const {
        for (const char* prefix : {"double", "float", "long", "short", "int"}) {
            if (width > 1 && type_ == prefix + std::to_string(width)) {
                return true;
            }
        }
        return false;
    }

    MStatus setMatrix() {
        if (values_.size() != 16) {
            return wrongCount(16);
        }
        MMatrix matrix;
        for (unsigned i = 0; i < 16; ++i) {
            MStatus status;
            // The values come row by row, so value 6 lands in matrix[1][2]. The local matrix is
            // filled completely before the plug is written, so a bad number changes nothing.
            matrix[i / 4][i % 4] = args_.asDouble(values_[i], &status);
            if (!status) {
                return commandError("setAttr: '" + args_.asString(values_[i]).str() + "' is not a number.");
            }
        }
        return writePlug(reference_.plug(), [&](Slot& slot, const Attribute&) {
            slot.value.setMatrix(matrix);
            return true;
        });
    }

    // Data of a registered type, read from the value arguments by the type's own ASCII reader.
    MStatus setData() {
        const auto data = makeData(type_);
        if (!data) {
            return commandError("setAttr: Unknown data type '" + type_ + "'.");
        }
        if (!data->fits(attribute_)) {
            return commandError("setAttr: '" + name_ + "' does not take a value of type '" + type_ + "'.");
        }
        // The reader gets a list of its own that starts at the first value, without the plug name
        // and flags, so its positions count from 0.
        MArgList tokens;
        for (const unsigned index : values_) {
            tokens.addArg(args_.asString(index));
        }
        unsigned lastElement = 0;
        if (!data->readASCII(tokens, lastElement)) {
            return commandError("setAttr: Cannot read the " + type_ + " value of '" + name_ + "'.");
        }
        // The reader must use up every value. If it stops after 8 of 10, the command fails before
        // the plug is set instead of dropping the last two.
        if (lastElement != tokens.length()) {
            return commandError("setAttr: The " + type_ + " value of '" + name_ + "' ends after " +
                                std::to_string(lastElement) + " of " + std::to_string(tokens.length()) +
                                " values.");
        }
        return reference_.plug().setValue(MObject(std::static_pointer_cast<HostObject>(data)));
    }

    const PlugReference& reference_;
    const Attribute& attribute_;
    std::string name_;
    std::string type_;
    const MArgList& args_;
    std::vector<unsigned> values_;
};

bool isTypeFlag(const MString& word) {
    return word == "-type" || word == "-typ";
}

} // namespace

// setAttr [-s SIZE] PLUG [-type TYPE] VALUE...: numbers in UI units, clamped to the hard limits; strings,
// matrices and data with -type. -s alone is a size hint for an array and changes nothing.
MStatus setAttrCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{
        "setAttr", {{"s", "size", true}, {"typ", "type", true}}, 1, ~0u, "Give a plug and its value.", {},
        true};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    if (parsed->has("s")) {
        MStatus status;
        // asInt has to run before status is read, as it fills it in; the order of the two tests
        // matters.
        if (args.asInt(parsed->valueIndex("s"), &status) < 0 || !status) {
            return commandError("setAttr: -s takes a size.");
        }
    }
    const std::string name = parsed->positionalText(0);
    // The first positional argument is the plug. The syntax demands at least one, so begin() + 1
    // is valid even when no value follows.
    std::vector<unsigned> values(parsed->positional().begin() + 1, parsed->positional().end());
    std::string type = parsed->text("typ");
    // A -type written after the plug arrives among the positional arguments and is taken out here,
    // replacing one given before the plug. "-type double3 1 2 3" leaves the type "double3" and
    // three values.
    if (values.size() >= 2 && isTypeFlag(args.asString(values[0]))) {
        type = args.asString(values[1]).str();
        values.erase(values.begin(), values.begin() + 2);
    }
    const auto reference = findPlugByName("setAttr", name);
    if (!reference) {
        return MS::kFailure;
    }
    if (values.empty()) {
        if (parsed->has("s") && isArrayPlug(reference->path)) {
            return MS::kSuccess;
        }
        return commandError("setAttr: No value given for '" + name + "'.");
    }
    // The temporary object refers to reference and args, which both last until run() returns.
    return SetAttr(*reference, name, type, args, std::move(values)).run();
}

} // namespace wfhost
