#pragma once

#include <maya/MArgList.h>

#include <optional>
#include <string>
#include <vector>

namespace wfhost {

// One command of a script: its name, its arguments and the line on which it starts.
struct ScriptCommand {
    std::string name;
    MArgList arguments;
    unsigned line = 1;
};

// Splits a script into commands at ';'. Words become strings, quoted
// texts strings (with \" \\ \n \t escapes), whole numbers ints, other numbers doubles, and {"a", "b"}
// string arrays; // starts a comment. Nothing when the text is malformed; `error` and `errorLine` tell
// where.
std::optional<std::vector<ScriptCommand>> parseScript(const std::string& text, std::string& error,
                                                      unsigned& errorLine);

// The text as a quoted script string that parseScript reads back as the same text.
std::string quoteForScript(const std::string& text);

} // namespace wfhost
