#pragma once

#include <maya/MStatus.h>

#include "plugins/CommandRegistry.h"

#include <string>

namespace wfhost {

// Runs a script's commands in order and stops at the first that fails. A malformed script or a failed
// command reports an error naming `source` and the line ("scene.ma line 4: ..."); `result` is the last
// command's.
MStatus runScript(const std::string& text, const std::string& source, CommandResult& result);

} // namespace wfhost
