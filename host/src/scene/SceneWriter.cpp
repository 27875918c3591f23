/*
 * Builds the scene as a script in one pass, in an order that lets each statement rely on those
 * before it: plug-ins, units, nodes, time, connections. The text grows in out_, while written_
 * remembers the nodes already handled, so a writer object serves for one scene text.
 */
#include "scene/SceneWriter.h"

#include <maya/MAnimControl.h>

#include "HostState.h"
#include "graph/PlugPaths.h"
#include "scene/UnitNames.h"
#include "scene/ValueWriter.h"
#include "script/ScriptParser.h"
#include "values/NumberText.h"

#include <set>
#include <sstream>

namespace wfhost {

namespace {

class SceneWriter {
public:
    explicit SceneWriter(HostState& state) : state_(state) {}

    std::string write() {
        // This line and the closing comment must stay the same as the texts in isCutShort in
        // MFileIO.cpp, which uses them to detect a truncated file.
        out_ << "//Weftrix ASCII scene\n";
        writeRequires();
        out_ << "currentUnit -l " << distanceUnitName(MDistance::uiUnit()) << " -a "
             << angleUnitName(MAngle::uiUnit()) << " -t " << timeUnitName(MTime::uiUnit()) << ";\n";
        for (const auto& node : state_.scene.nodes()) {
            writeNode(*node);
        }
        // The time is given in the UI time unit, so it depends on the currentUnit statement above:
        // one second is 24 when the unit is film.
        out_ << "currentTime " << formatNumber(MAnimControl::currentTime().as(MTime::uiUnit())) << ";\n";
        // Connections wait until every node has been written, so both ends exist when the script
        // reaches them.
        for (const auto& connection : state_.scene.connections()) {
            out_ << "connectAttr "
                 << quoteForScript(plugName(*connection->source, connection->sourcePath, false)) << " "
                 << quoteForScript(plugName(*connection->destination, connection->destinationPath, false))
                 << ";\n";
        }
        out_ << "// End of scene\n";
        return out_.str();
    }

private:
    void writeRequires() {
        for (const auto& plugin : state_.plugins.loaded()) {
            for (const auto& node : state_.scene.nodes()) {
                if (node->nodeClass().plugin == plugin.get()) {
                    out_ << "requires " << quoteForScript(plugin->name) << " "
                         << quoteForScript(plugin->version) << ";\n";
                    // One node is enough to need the plug-in; going on would repeat the statement
                    // for each further node.
                    break;
                }
            }
        }
    }

    // A node after its DAG parent, which may have been made later and moved above it.
    void writeNode(Node& node) {
        // The insertion both tests and marks the node, so one that was already written as
        // somebody's parent is skipped when its own turn comes.
        if (!written_.insert(&node).second) {
            return;
        }
        if (node.dagParent != nullptr) {
            writeNode(*node.dagParent);
        }
        // Gathered apart from out_, because the line that must precede these statements is chosen
        // only later, and for a default node it depends on whether there are any.
        std::ostringstream values;
        // Added attributes are declared before the values are written, since a value can belong to
        // one of them.
        for (const Attribute* attribute : node.nodeClass().dynamicAttributes()) {
            values << "\taddAttr -ln " << quoteForScript(attribute->longName) << " -sn "
                   << quoteForScript(attribute->shortName) << " -at \"double\" -dv "
                   << formatNumber(attribute->defaultValue.number) << ";\n";
        }
        writeNodeValues(node, values);
        if (state_.scene.isDefaultNode(node)) {
            // A default node is never created by the script, and one with nothing to set leaves no
            // trace in it.
            if (!values.str().empty()) {
                out_ << "select -ne " << quoteForScript(":" + node.name()) << ";\n" << values.str();
            }
            return;
        }
        out_ << "createNode " << node.nodeClass().typeName << " -n " << quoteForScript(node.name());
        if (node.dagParent != nullptr) {
            out_ << " -p " << quoteForScript(node.dagParent->name());
        }
        out_ << ";\n" << values.str();
    }

    HostState& state_;
    std::ostringstream out_;
    std::set<const Node*> written_;
};

} // namespace

std::string sceneText() {
    return SceneWriter(HostState::get()).write();
}

} // namespace wfhost
