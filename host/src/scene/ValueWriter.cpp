/*
 * Turns the values a node holds into setAttr script lines, followed by aliasAttr lines for its
 * aliases. The writer walks the top-level attributes and their slots side by side, and writeTree
 * decides for a plug whether to skip it, write it whole on one line, or descend into its elements
 * or children. Numbers go through numbersText and other leaves through leafText. The node's
 * incoming connections are consulted on the way, because a driven plug gets no line. Output goes
 * straight to the caller's stream as the walk proceeds.
 */
#include "scene/ValueWriter.h"

#include <maya/MGlobal.h>

#include "commands/UserNumbers.h"
#include "data/DataObject.h"
#include "graph/Node.h"
#include "graph/PlugPaths.h"
#include "script/ScriptParser.h"
#include "values/NumberText.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <sstream>

namespace wfhost {

namespace {

// Compares just the field of the value that the attribute's type uses. The numeric test is exact,
// so a number that differs from its default by the smallest amount still gets a line.
bool isAtDefault(const DataValue& value, const Attribute& attribute) {
    const DataValue& initial = attribute.defaultValue;
    if (attribute.holdsNumber()) {
        return value.number == initial.number;
    }
    if (attribute.holdsString()) {
        return value.text == initial.text;
    }
    if (attribute.holdsMatrix()) {
        return value.matrixOrIdentity() == initial.matrixOrIdentity();
    }
    return value.data == initial.data;
}

// "-type "double3"" for a numeric compound, from the kind of number its first child holds.
std::string compoundType(const Attribute& attribute) {
    // The attribute must have at least one child. The first child speaks for the rest, and a child
    // of another kind or numeric type counts as double: three kFloat children give "float3", two
    // kLong children "long2".
    const Attribute& child = *attribute.children.front();
    const char* kind = "double";
    if (child.kind == AttributeKind::Numeric) {
        switch (child.numericType) {
        case MFnNumericData::kFloat:
            kind = "float";
            break;
        case MFnNumericData::kShort:
            kind = "short";
            break;
        case MFnNumericData::kLong:
            kind = "long";
            break;
        default:
            break;
        }
    }
    return std::string("-type \"") + kind + std::to_string(attribute.children.size()) + "\"";
}

class ValueWriter {
public:
    ValueWriter(Node& node, std::ostream& out) : node_(node), out_(out) {}

    void writeAll() {
        // The slots run parallel to topLevel(), so one index picks both the attribute and its
        // value. If the two orders differed, values would be written under the wrong names.
        const auto& attributes = node_.nodeClass().topLevel();
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            writeTree(attributePath(*attributes[i]), node_.slots()[i], false);
        }
        for (const Alias& alias : node_.aliases) {
            out_ << "\taliasAttr " << quoteForScript(alias.name) << " "
                 << quoteForScript("." + attributePathName(alias.plug, false)) << ";\n";
        }
    }

private:
    // inElement becomes true when the walk enters an array element and stays so for everything
    // below, which turns the default test off. The order of the branches matters: arrays are taken
    // first, and a compound is split into its children only when it can't be written as one line,
    // for instance because one child is connected.
    void writeTree(const PlugPath& path, const Slot& slot, bool inElement) {
        const Attribute& attribute = *path.attribute;
        // Returning here cuts off the whole subtree, so the children of a driven or unstorable
        // plug get no lines either.
        if (!attribute.flags.storable || attribute.kind == AttributeKind::Message ||
            hasSourceOnOrAbove(path)) {
            return;
        }
        if (isArrayPlug(path)) {
            writeArray(path, slot);
        } else if (isFlatNumbers(path, slot)) {
            // A flat compound is written whole as soon as one child is off its default: with
            // defaults 0 0 0 and values 0 2 0, the line carries all three numbers.
            if (inElement || !isAtDefaultTree(slot, attribute)) {
                writeLine(path, numbersText(slot, attribute));
            }
        } else if (attribute.isCompound()) {
            for (std::size_t i = 0; i < attribute.children.size(); ++i) {
                writeTree(childPath(path, *attribute.children[i]), slot.children[i], inElement);
            }
        } else if (!slot.needsEvaluation() && (inElement || !isAtDefault(slot.value, attribute))) {
            if (const auto text = leafText(path, slot.value)) {
                writeLine(path, *text);
            }
        }
    }

    // The elements in logical order; runs of consecutive numeric elements go on one line each.
    void writeArray(const PlugPath& path, const Slot& slot) {
        // Holds the numeric elements not yet written, whose indices follow each other without a
        // gap. For elements 0, 1, 2 and 5 the gap before 5 flushes the first three, which gives
        // one line for [0:2] and one for [5].
        std::vector<std::pair<unsigned, const Slot*>> run;
        bool first = true;
        // Only the first numeric line carries the element count; later ones pass 0, which writeRun
        // takes as no -s flag. The count includes elements that writeTree writes separately.
        auto flush = [&] {
            if (!run.empty()) {
                writeRun(path, run, first ? slot.elements.size() : 0);
                first = false;
                run.clear();
            }
        };
        for (const auto& [index, element] : slot.elements) {
            const PlugPath elementAt = elementPath(path, index);
            if (!isFlatNumbers(elementAt, *element)) {
                // The pending numbers must go out before this element, or the lines would leave
                // index order.
                flush();
                writeTree(elementAt, *element, true);
                continue;
            }
            if (!run.empty() && run.back().first + 1 != index) {
                flush();
            }
            run.emplace_back(index, element.get());
        }
        flush();
    }

    void writeRun(const PlugPath& array, const std::vector<std::pair<unsigned, const Slot*>>& run,
                  std::size_t size) {
        const Attribute& attribute = *array.attribute;
        std::string name = attributePathName(elementPath(array, run.front().first), false);
        if (run.size() > 1) {
            // Cuts off just the last index, so those of enclosing arrays survive: a run from 0 to
            // 4 turns "a[2].b[0]" into "a[2].b[0:4]".
            name.erase(name.rfind('['));
            name += "[" + std::to_string(run.front().first) + ":" + std::to_string(run.back().first) + "]";
        }
        out_ << "\tsetAttr ";
        if (size > 0) {
            out_ << "-s " << size << " ";
        }
        out_ << quoteForScript("." + name);
        if (attribute.isNumericCompound()) {
            out_ << " " << compoundType(attribute);
        }
        for (const auto& entry : run) {
            out_ << " " << numbersText(*entry.second, attribute, false);
        }
        out_ << ";\n";
    }

    // A number, or a numeric compound whose children hold numbers, all ready and none connected.
    bool isFlatNumbers(const PlugPath& path, const Slot& slot) const {
        // One unstorable or connected child is enough to make a compound not flat; writeTree then
        // visits the children singly and leaves that one out. Connections above the path are not
        // tested here, because writeTree has already returned for them.
        const Attribute& attribute = *path.attribute;
        const bool storable = std::all_of(attribute.children.begin(), attribute.children.end(),
                                          [](const auto& child) { return child->flags.storable; });
        return attribute.holdsNumbers() && attribute.flags.storable && storable && !slot.needsEvaluation() &&
               !hasConnectionOnOrBelow(path);
    }

    // Expects a slot that passed isFlatNumbers, so looking one level down is enough.
    static bool isAtDefaultTree(const Slot& slot, const Attribute& attribute) {
        if (attribute.children.empty()) {
            return isAtDefault(slot.value, attribute);
        }
        for (std::size_t i = 0; i < attribute.children.size(); ++i) {
            if (!isAtDefault(slot.children[i].value, *attribute.children[i])) {
                return false;
            }
        }
        return true;
    }

    // A run passes withType as false, because writeRun puts the type once in front of the values
    // of all its elements.
    static std::string numbersText(const Slot& slot, const Attribute& attribute, bool withType = true) {
        if (attribute.children.empty()) {
            return shownNumberText(slot.value, attribute);
        }
        std::string text =
            withType && attribute.isNumericCompound() ? compoundType(attribute) : std::string();
        for (std::size_t i = 0; i < attribute.children.size(); ++i) {
            if (!text.empty()) {
                text += ' ';
            }
            text += shownNumberText(slot.children[i].value, *attribute.children[i]);
        }
        return text;
    }

    // Gives nothing in two cases: null data is left out silently, while data without an ASCII form
    // also raises a warning, since a value is then missing from the saved scene.
    std::optional<std::string> leafText(const PlugPath& path, const DataValue& value) const {
        const Attribute& attribute = *path.attribute;
        if (attribute.holdsString()) {
            return "-type \"string\" " + quoteForScript(value.text.str());
        }
        if (attribute.holdsMatrix()) {
            std::string text = "-type \"matrix\"";
            const MMatrix& matrix = value.matrixOrIdentity();
            // Row by row: i = 6 is row 1, column 2.
            for (unsigned i = 0; i < 16; ++i) {
                text += " " + formatNumber(matrix[i / 4][i % 4]);
            }
            return text;
        }
        if (value.data.isNull()) {
            return std::nullopt;
        }
        // Collecting the text in a separate stream keeps a half-written value out of the scene
        // when writeASCII fails partway.
        std::ostringstream form;
        auto* data = objectAs<DataObject>(value.data);
        if (data == nullptr || !data->writeASCII(form)) {
            MGlobal::displayWarning(MString("The value of '") + plugName(node_, path).c_str() +
                                    "' has no scene form and is not saved.");
            return std::nullopt;
        }
        return "-type " + quoteForScript(data->sceneTypeName()) + " " + form.str();
    }

    void writeLine(const PlugPath& path, const std::string& valueText) {
        out_ << "\tsetAttr " << quoteForScript("." + attributePathName(path, false)) << " " << valueText
             << ";\n";
    }

    // A connection into a parent or an enclosing array drives what lies under it, so ancestors of
    // the path count as well.
    bool hasSourceOnOrAbove(const PlugPath& path) const {
        for (const auto& connection : node_.incoming) {
            if (isAncestorOrSelf(connection->destinationPath, path)) {
                return true;
            }
        }
        return false;
    }

    // The same test with the arguments of isAncestorOrSelf swapped: here a connection into a
    // single child or element counts against the whole plug.
    bool hasConnectionOnOrBelow(const PlugPath& path) const {
        for (const auto& connection : node_.incoming) {
            if (isAncestorOrSelf(path, connection->destinationPath)) {
                return true;
            }
        }
        return false;
    }

    Node& node_;
    std::ostream& out_;
};

} // namespace

void writeNodeValues(Node& node, std::ostream& out) {
    ValueWriter(node, out).writeAll();
}

} // namespace wfhost
