#pragma once

#include "NodeScene.h"
#include "TempFolder.h"

#include "../support/ProgramRun.h"

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

ProgramRun runWeftrix(const std::string& arguments);

// Starts weftrix with the arguments, both its streams going to `outputFile`; its process id, or -1.
pid_t startWeftrix(const std::string& arguments, const std::string& outputFile);

// The file's bytes read as doubles.
std::vector<double> fileDoubles(const std::filesystem::path& path);

// The points and polygons of an OBJ file that weftrix wrote.
struct ObjMesh {
    std::vector<double> positions;
    std::vector<std::vector<int>> faces;
};

ObjMesh readObj(const std::filesystem::path& path);

// An 11 x 11 grid of 10 cm in the x-z plane at height 0, made a cloth and wired to a solver node as the
// host-side scripts wire it, its states stored under "sheet" in a cache folder of each run's own; each run
// saves the scene and runs weftrix on it.
class SheetSceneRun : public NodeScene {
protected:
    void SetUp() override;

    // Saves the scene with its cache in `folder` and runs weftrix on it from `start` to `end`, the output
    // mesh written to `folder`/obj.
    ProgramRun run(const std::string& folder, int start, int end, const std::string& more = "");
    // Saves the scene as `run` does; the command-line arguments that run it.
    std::string saveRun(const std::string& folder, int start, int end, const std::string& more = "");

    static std::filesystem::path stateFile(const std::string& folder, int frame);
    static std::filesystem::path objFile(const std::string& folder, int frame);
    static long filesIn(const std::string& folder, const std::string& suffix);

    static constexpr int kSide = 11;
    static constexpr double kSpacing = 10.0;

    TempFolder runs;
    MObject converter;
    MObject cloth;
    MObject solver;
};
