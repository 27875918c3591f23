#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The names of a folder's entries that begin with the prefix, sorted; none when the folder cannot be listed.
// A replay asks for the same folder at every frame, and a cache folder can hold many thousands of files, so a
// listing is kept while the folder's modification time stays what it was. A listing is kept only when the
// folder had not changed for a while before the listing began: a change made within the same tick of the file
// system's clock as an earlier one leaves the time as it was, and such a listing could miss it.
std::vector<std::string> listFolder(const std::filesystem::path& folder, std::string_view prefix);
