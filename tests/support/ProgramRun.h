#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// What a program run through the shell printed (standard output and error together) and its exit status
// (-1 when it did not exit normally).
struct ProgramRun {
    int status = -1;
    std::string output;
};

inline ProgramRun runProgram(const std::string& commandLine) {
    ProgramRun run;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        run.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// How many times `part` occurs in `text`, overlaps included.
inline long occurrences(const std::string& text, const std::string& part) {
    long found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}
