// The sheet scene that tests run through `weftrix`, and readers of what the runs leave behind.
#include "SheetSceneRun.h"

#include "SolverScene.h"

#include <maya/MFileIO.h>

#include <spawn.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

ProgramRun runWeftrix(const std::string& arguments) {
    return runProgram(std::string(WEFTRIX_PATH) + " " + arguments);
}

// Returns as soon as the process is started, without waiting for it, so the caller has to wait for
// the id it gets.
pid_t startWeftrix(const std::string& arguments, const std::string& outputFile) {
    // The shell hands its own process over to weftrix, so that the id it reports is weftrix's.
    const std::string command =
        "exec " + std::string(WEFTRIX_PATH) + " " + arguments + " >" + outputFile + " 2>&1";
    // The argument list must end with a null pointer. The cast only satisfies the signature of
    // posix_spawn, which does not modify the strings.
    const char* const argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    pid_t process = -1;
    // Only a failure to start the shell gives -1. If the shell cannot execute weftrix, the caller
    // still gets an id and sees the failure in the exit status.
    return ::posix_spawn(&process, "/bin/sh", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0
               ? process
               : -1;
}

std::vector<double> fileDoubles(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The size is taken from the file system, which throws if the file is missing. The division
    // drops trailing bytes that do not make up a whole double.
    std::vector<double> values(std::filesystem::file_size(path) / sizeof(double));
    in.read(reinterpret_cast<char*>(values.data()),
            static_cast<std::streamsize>(values.size() * sizeof(double)));
    return values;
}

// Positions are flattened, so point i occupies entries 3i to 3i + 2. Lines of other kinds are
// skipped.
ObjMesh readObj(const std::filesystem::path& path) {
    ObjMesh mesh;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "v") {
            for (int axis = 0; axis < 3; ++axis) {
                double value = 0.0;
                words >> value;
                mesh.positions.push_back(value);
            }
        } else if (kind == "f") {
            std::vector<int> face;
            // Reading stops at the first word that is not an integer. OBJ counts points from 1, so
            // "f 1 2 13 12" becomes 0, 1, 12, 11.
            for (int corner = 0; words >> corner;) {
                face.push_back(corner - 1);
            }
            mesh.faces.push_back(face);
        }
    }
    return mesh;
}

// Builds the chain from mesh through converter and cloth to the output mesh, then ties cloth and
// solver to the same time node.
void SheetSceneRun::SetUp() {
    NodeScene::SetUp();
    const MObject source = create("mesh", "gridSource");
    ASSERT_TRUE(plug(source, "inMesh").setValue(gridMesh(kSide, kSide, kSpacing)));
    converter = create("wfConverter", "converter");
    ASSERT_TRUE(
        wfhost::connectPlugs(plug(source, "worldMesh").elementByLogicalIndex(0), plug(converter, "input")));
    cloth = create("wfClothShape", "cloth");
    solver = create("wfSolverShape", "solver");
    const MObject output = create("mesh", "clothMesh");
    const MObject time = wfhost::findNode("time1");
    // Cloth and solver are joined in both directions: the cloth sends its change notice and its
    // state, and the solver sends the current state back. All three solver plugs must use the same
    // element, here 0, to mean the same cloth.
    for (const auto& [from, to] : std::vector<std::pair<MPlug, MPlug>>{
             {plug(converter, "output"), plug(cloth, "inputGeometry")},
             {plug(cloth, "inputGeomChangeNotify"), plug(solver, "inputCloth").elementByLogicalIndex(0)},
             {plug(solver, "currentState").elementByLogicalIndex(0), plug(cloth, "currentState")},
             {plug(cloth, "clothState"), plug(solver, "clothState").elementByLogicalIndex(0)},
             {plug(cloth, "outputMesh"), plug(output, "inMesh")},
             {plug(time, "outTime"), plug(cloth, "currentTime")},
             {plug(time, "outTime"), plug(solver, "currentTime")}}) {
        ASSERT_TRUE(wfhost::connectPlugs(from, to));
    }
    // The names built in stateFile rest on this cache name.
    ASSERT_TRUE(plug(cloth, "cacheName").setValue(MString("sheet")));
    ASSERT_TRUE(plug(cloth, "viscousDamp").setValue(0.5));
    ASSERT_TRUE(plug(solver, "cgAccuracy").setValue(9));
}

ProgramRun SheetSceneRun::run(const std::string& folder, int start, int end, const std::string& more) {
    return runWeftrix(saveRun(folder, start, end, more));
}

// The cache folder must be set before the save, because weftrix learns it from the scene file. The
// cloth keeps that folder until the next call replaces it. Failures are reported with EXPECT
// because ASSERT can only be used in functions returning void.
std::string SheetSceneRun::saveRun(const std::string& folder, int start, int end, const std::string& more) {
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(plug(cloth, "cacheFolder").setValue(MString(folder.c_str())));
    const std::string scene = folder + "/sheet.wfa";
    EXPECT_TRUE(MFileIO::saveAs(MString(scene.c_str())));
    return "--plugin-path " + std::filesystem::path(WEFTRIX_PLUGIN_PATH).parent_path().string() +
           " --start " + std::to_string(start) + " --end " + std::to_string(end) +
           " --mesh clothMesh.outMesh --out " + folder + "/obj " + more + " " + scene;
}

std::filesystem::path SheetSceneRun::stateFile(const std::string& folder, int frame) {
    char name[32];
    // Frame 7 gives "sheet.0007"; the width is a minimum, so frame 12345 keeps all five digits.
    std::snprintf(name, sizeof name, "sheet.%04d", frame);
    return std::filesystem::path(folder) / name;
}

std::filesystem::path SheetSceneRun::objFile(const std::string& folder, int frame) {
    char name[48];
    std::snprintf(name, sizeof name, "clothMesh.outMesh.%04d.obj", frame);
    return std::filesystem::path(folder) / "obj" / name;
}

// Looks only at the folder's direct entries, so the files in its obj subfolder are not counted.
long SheetSceneRun::filesIn(const std::string& folder, const std::string& suffix) {
    long count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // The length is checked first because the subtraction would otherwise wrap around for a
        // name shorter than the suffix.
        count += name.size() >= suffix.size() &&
                 name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    return count;
}
