// The addAttr command: an attribute of its own for one node.
#include "commands/HostCommands.h"

#include "HostState.h"
#include "commands/CommandArguments.h"
#include "commands/NameLookup.h"
#include "graph/DynamicAttributes.h"
#include "graph/Node.h"

#include <cmath>

namespace wfhost {

// addAttr -ln LONG [-sn SHORT] -at double [-dv DEFAULT] [NODE]: a number attribute on the node, or on the
// current node (the last one created or selected) when none is named.
MStatus addAttrCommand(const MArgList& args, CommandResult&) {
    static const CommandSyntax syntax{"addAttr",
                                      {{"ln", "longName", true},
                                       {"sn", "shortName", true},
                                       {"at", "attributeType", true},
                                       {"dv", "defaultValue", true}},
                                      0,
                                      1,
                                      "Give -ln NAME -at double and optionally -sn, -dv and a node.",
                                      {"ln", "at"}};
    const auto parsed = CommandArguments::parse(syntax, args);
    if (!parsed) {
        return MS::kFailure;
    }
    Node* node = parsed->positional().empty() ? HostState::get().currentNode()
                                              : findNodeOrReport("addAttr", parsed->positionalText(0));
    if (node == nullptr) {
        return parsed->positional().empty() ? commandError("addAttr: No node to add the attribute to.")
                                            : MStatus(MS::kFailure);
    }
    if (parsed->text("at") != "double") {
        return commandError("addAttr: Unknown attribute type '" + parsed->text("at") + "'.");
    }
    MStatus status;
    const double initial = parsed->has("dv") ? args.asDouble(parsed->valueIndex("dv"), &status) : 0.0;
    if (!status || !std::isfinite(initial)) {
        return commandError("addAttr: The default value '" + parsed->text("dv") +
                            "' is not a finite number.");
    }
    const std::string longName = parsed->text("ln");
    const std::string shortName = parsed->has("sn") ? parsed->text("sn") : longName;
    if (!addDynamicDouble(*node, longName, shortName, initial)) {
        return commandError("addAttr: '" + node->name() + "' cannot take the attribute '" + longName + "'.");
    }
    return MS::kSuccess;
}

} // namespace wfhost
