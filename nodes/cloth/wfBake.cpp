// The bake command: its arguments, the mesh it bakes and the choice of bake.
//
// doIt, in order:
//   read the flags                      parseBakeOptions     BakeOptions.cpp
//   check them                          checkBakeOptions     BakeOptions.cpp
//   find the mesh shape                 doIt                 wfBake.cpp
//   bake one file, or                   bakeSingleFile       BakeSingleFile.cpp
//   per-frame state files               bakePerFrame         BakePerFrame.cpp
//     sampling the mesh at each frame   BakeSampler::sample  BakeSampler.cpp
#include "nodes/cloth/wfBake.h"

#include "nodes/cloth/BakeOptions.h"
#include "nodes/cloth/BakeRuns.h"
#include "nodes/cloth/BakeSampler.h"

#include <maya/MDagPath.h>
#include <maya/MSelectionList.h>

#include <new>

namespace {

MStatus fail(const MString& text) {
    MPxCommand::displayError(text);
    return MS::kFailure;
}

} // namespace

void* wfBake::creator() {
    return new (std::nothrow) wfBake;
}

MStatus wfBake::doIt(const MArgList& arguments) {
    BakeOptions options;
    if (const std::optional<MString> error = parseBakeOptions(arguments, options)) {
        return fail(*error);
    }
    if (const std::optional<MString> error = checkBakeOptions(options)) {
        return fail(*error);
    }
    MSelectionList selection;
    MDagPath shape;
    if (!selection.add(options.node) || !selection.getDagPath(0, shape)) {
        return fail("Non-existing node");
    }
    shape.extendToShape();
    if (shape.apiType() != MFn::kMesh) {
        return fail("No polygon mesh!!!");
    }
    const BakeSampler sampler(shape, options.worldSpace ? MSpace::kWorld : MSpace::kObject);
    const std::optional<MString> error =
        options.perFrame ? bakePerFrame(options, sampler) : bakeSingleFile(options, sampler);
    return error ? fail(*error) : MStatus(MS::kSuccess);
}
