#pragma once

#include <string>

namespace wfhost {

// Writes `text` to a new file in the target's folder, flushes it to disk and renames it over the target, so
// that the target holds either its old content or all of the new. False, with the reason in `error`, when
// any step fails; the target is then untouched.
bool writeFileAtomically(const std::string& path, const std::string& text, std::string& error);

} // namespace wfhost
