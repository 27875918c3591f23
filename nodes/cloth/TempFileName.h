#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

// A fresh base name for files the user did not name, or why there is none.
struct TempFileName {
    std::string name;
    std::error_code error;
};

// folder + "tmp" + a random decimal number + suffix, drawn from the operating system's random source so that
// two processes never follow one sequence of names. A name is taken only when nothing of that name exists
// and, with a start frame, no state file of that frame exists under it either. Fails when the folder is not
// an existing folder or every one of a bounded number of draws is taken.
TempFileName drawTempFileName(std::string_view folder, std::string_view suffix,
                              std::optional<int> startFrame);

// The same in the user's temporary folder as the host names it ("internalVar -utd").
TempFileName makeTempFileName(std::string_view suffix, std::optional<int> startFrame = std::nullopt);
