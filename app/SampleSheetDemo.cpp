// The sample scenes: a sheet swinging from two corners, or draped over a sphere.
#include "app/SampleSheetDemo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/ObjWriter.h"
#include "app/SampleCloth.h"
#include "app/SampleColliders.h"
#include "app/SheetMesh.h"
#include "solver/wfSolverAPI.h"

namespace {

constexpr double kFramesPerSecond = 24.0;

std::string outputPath(const SampleSheetOptions& options, const char* name) {
    return (std::filesystem::path(options.outputFolder) / name).string();
}

bool writeCollider(const std::string& path, const ColliderInput& collider) {
    // A collider holds only triangles, so every face gets the size 3 that the OBJ writer expects.
    const std::vector<int> faceSizes(collider.triangles.size() / 3, 3);
    return writeObj(path, collider.points.data(), static_cast<int>(collider.points.size() / 3), faceSizes,
                    collider.triangles);
}

// Sets up the sphere and both collision switches; false when its OBJ cannot be written.
bool prepareDrape(wfSolverAPI& solver, SolverParameters& settings, const SampleSheetOptions& options) {
    // The same record goes to the solver and to the OBJ file, so the sphere on disk matches the
    // one collided with.
    const ColliderInput sphere = drapeSphere();
    settings.selfCollision = true;
    settings.solidCollision = true;
    // The caller has already passed these settings with both switches off, so they must be passed
    // again once changed.
    solver.setParameters(settings);
    solver.setColliders({sphere});
    const std::string path = outputPath(options, "sphere.obj");
    if (!writeCollider(path, sphere)) {
        std::fprintf(stderr, "Weftrix : cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

// Sets up the solver in order (mesh, parameters, time step, material, then pins or sphere) and
// only then steps it, writing the positions after each frame. The first failure ends the run with
// status 1; files of earlier frames stay.
int runSampleSheet(const SampleSheetOptions& options) {
    SheetSpec spec;
    spec.columns = spec.rows = options.resolution;
    spec.height = 1.0;
    if (options.drapeOverSphere) {
        // The drape replaces the 1 m sheet by the size that drapeSphere also uses to place its
        // centre, so the sphere lies under the sheet's middle.
        spec.width = spec.depth = kDrapeSheetSize;
        spec.height = kDrapeHeight;
    }
    MeshGeometry merged;
    // This mesh is kept for the whole run: the solver supplies only the moving positions, while
    // the faces of every OBJ file come from here.
    merged.append(makeSheetMesh(spec), 0);

    wfSolverAPI solver;
    if (!solver.isValid() || !solver.setupMesh(merged)) {
        std::fprintf(stderr, "Weftrix : solver creation failed\n");
        return 1;
    }
    SolverParameters settings;
    settings.cgTolerance = 1e-6;
    settings.selfCollision = false;
    settings.solidCollision = false;
    solver.setParameters(settings);
    // With 2 steps per frame at 24 frames per second, a step lasts 1/48 s. stepsPerFrame must not
    // be zero.
    solver.setTimeStep(1.0 / (kFramesPerSecond * options.stepsPerFrame));
    if (!solver.setMaterials({sampleCotton()})) {
        std::fprintf(stderr, "Weftrix : the sample material was refused\n");
        return 1;
    }
    std::error_code error;
    // The error code overload does not throw; a folder that cannot be created shows up when the
    // first file fails to open.
    std::filesystem::create_directories(options.outputFolder, error);
    if (!options.drapeOverSphere) {
        // The resolution is also the sheet's column count, which is what locates the second corner
        // of the first row.
        solver.setConstraints({pinFirstRowCorners(merged, options.resolution)});
    } else if (!prepareDrape(solver, settings, options)) {
        return 1;
    }
    std::printf("sample sheet: %d vertices, %d triangles, %d frames of %d steps\n", merged.vertexCount(),
                merged.triangleCount(), options.frames, options.stepsPerFrame);
    for (int frame = 1; frame <= options.frames; ++frame) {
        // Starts afresh for each frame, so the report line covers that frame's steps and not the
        // whole run.
        StepStats frameStats;
        for (int step = 0; step < options.stepsPerFrame; ++step) {
            StepStats stepStats;
            solver.advance(stepStats);
            frameStats.add(stepStats);
        }
        char name[32];
        // Zero padding keeps the files in frame order when sorted by name: frame 7 gives
        // sheet.0007.obj.
        std::snprintf(name, sizeof name, "sheet.%04d.obj", frame);
        const std::string path = outputPath(options, name);
        if (!writeObj(path, solver.getPositions(), merged.vertexCount(), merged.polygonCounts,
                      merged.polygonVertices)) {
            std::fprintf(stderr, "Weftrix : cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf(
            "frame %4d: %4d CG iterations, %3d collision passes, %3d fail-safe iterations, %8.2f ms\n", frame,
            frameStats.cgIterations, frameStats.correctionPasses, frameStats.failSafeIterations,
            1000.0 * frameStats.totalSeconds);
    }
    std::printf("wrote %d frames to %s\n", options.frames, options.outputFolder.c_str());
    return 0;
}
