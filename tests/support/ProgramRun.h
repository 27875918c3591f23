#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

// What a program printed on both streams and the status it exited with (-1 when it did not exit).
struct ProgramOutcome {
    int status = -1;
    std::string output;
};

// Runs the command line through the shell and waits for it.
inline ProgramOutcome runProgram(const std::string& commandLine) {
    ProgramOutcome outcome;
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    std::array<char, 512> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        outcome.output += buffer.data();
    }
    const int status = ::pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}
