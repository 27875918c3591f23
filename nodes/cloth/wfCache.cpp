// The cache node: its attributes and the playback of baked and per-frame positions onto its input mesh.
//
// compute, in order:
//   read the input mesh's vertex count    compute              wfCache.cpp
//   a mesh without points passes through  compute              wfCache.cpp
//   per-frame files: frame ceil(t) and    playPerFrameFiles    wfCache.cpp
//     the one before, blended
//   bake file: (re)open and check it,     playBakeFile,        wfCache.cpp
//     choose the frame, read and blend    chooseBakeFrame      CacheFrames.cpp
//   output: a copy of the input mesh      writeOutput          wfCache.cpp
//     with the points played
#include "nodes/cloth/wfCache.h"

#include "nodes/cloth/AttributeSpec.h"
#include "nodes/cloth/CacheFrames.h"
#include "nodes/cloth/FrameFileNames.h"

#include <maya/MDataBlock.h>
#include <maya/MFileIO.h>
#include <maya/MFileObject.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnMesh.h>
#include <maya/MFnMeshData.h>
#include <maya/MGlobal.h>
#include <maya/MPlug.h>
#include <maya/MTime.h>

#include <cmath>
#include <limits>
#include <new>

// Replaces the points of a copy of the input mesh with positions read from files. compute chooses
// between two modes, which both fill the same point array by way of `buffer`, and writeOutput then
// sets the output. Per-frame mode opens its files anew at each evaluation, while bake mode keeps
// one file open between evaluations. For that file lastName, openedPath, openedVertexCount and
// frameCount are valid only together with an open `file`, so closing it is how a mode switch or a
// refusal forces a fresh open.
const MTypeId wfCache::id(0xF0020);

MObject wfCache::input;
MObject wfCache::startTime;
MObject wfCache::time;
MObject wfCache::output;
MObject wfCache::cacheName;
MObject wfCache::perFrameCache;

namespace {

// A bake frame is x, y and z as doubles, 24 bytes a vertex. For 100 vertices a frame takes 2400
// bytes, and a file of 24000 bytes holds 10 frames.
constexpr std::uint64_t kBakeFrameBytesPerVertex = 3 * sizeof(double);
const char* const kCannotGetValue = "Node wfCache cannot get value\n";

MString resolvedFullName(const MString& name) {
    MFileObject file;
    file.setRawFullName(name);
    return file.resolvedFullName();
}

// The cache's file name in the folder of the open scene, or nothing for an untitled scene.
std::optional<MString> besideTheScene(const MString& name) {
    const MString scene = MFileIO::currentFile();
    if (scene.length() == 0) {
        return std::nullopt;
    }
    MFileObject sceneFile;
    sceneFile.setRawFullName(scene);
    MFileObject cacheFile;
    cacheFile.setRawFullName(name);
    // Only the last part of the cache's name is used; the folder it was given with is dropped in
    // favour of the scene's.
    return sceneFile.resolvedPath() + cacheFile.resolvedName();
}

// The input mesh copied into new data with the points played back onto it.
MStatus writeOutput(MDataBlock& block, const MObject& inputMesh, const MPointArray& points) {
    MFnMeshData dataFn;
    // The copy needs a mesh data object as its parent, so that it lives in the data block and not
    // as a node in the scene.
    MObject copy = dataFn.create();
    MFnMesh copyFn;
    MStatus status;
    copyFn.copy(inputMesh, copy, &status);
    if (!status) {
        return status;
    }
    copyFn.setObject(copy);
    copyFn.setPoints(points, MSpace::kObject);
    block.outputValue(wfCache::output).set(copy);
    block.setClean(wfCache::output);
    return MS::kSuccess;
}

// The creations that initialize examines, and the text they report.
MStatus createCacheAttribute(const AttributeSpec& spec, MObject& handle) {
    MStatus status;
    handle = createAttribute(spec, {}, &status);
    if (!status) {
        status.perror("ERROR creating cSimulator curve attribute");
    }
    return status;
}

} // namespace

void* wfCache::creator() {
    return new (std::nothrow) wfCache;
}

MStatus wfCache::initialize() {
    input = createAttribute({"input", "in", AttributeKind::kMesh});
    startTime = createAttribute({"startTime", "st", AttributeKind::kInt});
    time = createAttribute({"time", "t", AttributeKind::kTime, {}, {}, AttributeFlag::kNotStorable});
    output = createAttribute({"output",
                              "out",
                              AttributeKind::kMesh,
                              {},
                              {},
                              AttributeFlag::kNotWritable | AttributeFlag::kNotStorable});
    MStatus status = createCacheAttribute({"cacheName", "cn", AttributeKind::kString}, cacheName);
    if (status) {
        status = createCacheAttribute({"perFrameCache", "pfc", AttributeKind::kBool}, perFrameCache);
    }
    if (!status) {
        return status;
    }
    for (const MObject* attribute : {&input, &startTime, &time, &output, &cacheName, &perFrameCache}) {
        addAttribute(*attribute);
    }
    // attributeAffects needs attributes that already belong to the node, so this loop must follow
    // the one that adds them.
    for (const MObject* cause : {&cacheName, &perFrameCache, &time, &startTime}) {
        status = attributeAffects(*cause, output);
        if (!status) {
            status.perror("attributeAffects");
            return status;
        }
    }
    return MS::kSuccess;
}

MStatus wfCache::compute(const MPlug& plug, MDataBlock& block) {
    // Returning kUnknownParameter tells Maya that this node does not compute the plug asked for.
    if (plug != output) {
        return MS::kUnknownParameter;
    }
    MStatus status;
    const MObject inputMesh = block.inputValue(input, &status).asMesh();
    int vertexCount = 0;
    if (status) {
        // Runs only when the input was read, and reuses the same status, so the one test below
        // covers both steps.
        vertexCount = MFnMesh(inputMesh).numVertices(&status);
    }
    if (!status) {
        MGlobal::displayError(kCannotGetValue);
        return MS::kFailure;
    }
    // Every point is played from the cache, so the input's own points are never read.
    MPointArray& points = playedPoints;
    // This length also carries the vertex count to the two playback methods, which read it back
    // from the array.
    points.setLength(static_cast<unsigned>(vertexCount));
    // Nothing to play onto a mesh without points, and no cache could fit it.
    if (vertexCount == 0) {
        // Leaving here also keeps a frame size of zero out of openBakeFile, which divides by it.
        return writeOutput(block, inputMesh, points);
    }
    const bool perFrame = block.inputValue(perFrameCache).asBool();
    switch (perFrame ? playPerFrameFiles(block, points) : playBakeFile(block, points)) {
    case Playback::kShow:
        return writeOutput(block, inputMesh, points);
    case Playback::kNothingToShow:
        // Per-frame mode without a cache name ends here: the call succeeds, but the output is
        // neither set nor marked clean.
        return MS::kSuccess;
    case Playback::kFailed:
        break;
    }
    return MS::kFailure;
}

wfCache::Playback wfCache::playPerFrameFiles(MDataBlock& block, MPointArray& points) {
    // In this mode lastName serves only the warning text of refuseFit; it is cleared again once
    // playback succeeds.
    lastName = block.inputValue(cacheName).asString();
    if (lastName.length() == 0) {
        return Playback::kNothingToShow;
    }
    const MString base = resolvedFullName(perFrameCacheBase(lastName));
    MStatus status;
    const double t = block.inputValue(time, &status).asTime().value();
    if (!status) {
        MGlobal::displayError(kCannotGetValue);
        return Playback::kFailed;
    }
    // Closes any bake file still open, so that bakeFileIsCurrent fails and bake mode opens its
    // file afresh after a switch back.
    file.reset();
    // At t = 10.25 the frame shown is 11 and the earlier weight is 0.75, so frame 10 counts for
    // three quarters. At a whole t the weight is 0 and one file is enough.
    const double shown = std::ceil(t);
    const std::uint64_t vertexCount = points.length();
    const auto openFrame = [&](double frame) -> std::optional<ReadOnlyFile> {
        // Converting a double outside the range of int is undefined, so the range is tested first;
        // a time that is not a number fails both comparisons and opens nothing.
        const bool named =
            frame >= std::numeric_limits<int>::min() && frame <= std::numeric_limits<int>::max();
        return named ? ReadOnlyFile::open(frameFileName(base.asChar(), static_cast<int>(frame)))
                     : std::nullopt;
    };
    const std::optional<ReadOnlyFile> current = openFrame(shown);
    if (!current) {
        MGlobal::displayWarning(nodeName() + ": no per-frame cache at frame " + shown);
        return Playback::kFailed;
    }
    if (!perFrameFileFits(current->size(), vertexCount) || !readPositions(*current, 0, vertexCount, buffer)) {
        return refuseFit();
    }
    // The positions must move into `points` before the earlier frame is read, because that read
    // fills the same buffer.
    setPoints(points, buffer);
    const double earlierWeight = shown - t;
    if (earlierWeight > 0.0) {
        // A missing earlier file is no error: the later frame is then shown unblended. One that
        // exists but does not fit the mesh refuses the whole playback.
        if (const std::optional<ReadOnlyFile> earlier = openFrame(shown - 1.0)) {
            if (!perFrameFileFits(earlier->size(), vertexCount) ||
                !readPositions(*earlier, 0, vertexCount, buffer)) {
                return refuseFit();
            }
            blendPoints(points, buffer, earlierWeight);
        }
    }
    lastName = MString();
    return Playback::kShow;
}

wfCache::Playback wfCache::playBakeFile(MDataBlock& block, MPointArray& points) {
    MStatus status;
    const MString name = block.inputValue(cacheName, &status).asString();
    if (!status) {
        MGlobal::displayError(kCannotGetValue);
        return Playback::kFailed;
    }
    const std::uint64_t vertexCount = points.length();
    if (!bakeFileIsCurrent(name, vertexCount)) {
        // Set before the opening, since openBakeFile takes the name from here and the warnings
        // quote it.
        lastName = name;
        if (lastName.length() == 0) {
            file.reset();
            return Playback::kFailed;
        }
        if (const Playback opened = openBakeFile(vertexCount); opened != Playback::kShow) {
            return opened;
        }
    }
    MStatus timeStatus;
    MStatus startStatus;
    const double t = block.inputValue(time, &timeStatus).asTime().value();
    const int firstFrame = block.inputValue(startTime, &startStatus).asInt();
    if (!timeStatus || !startStatus) {
        MGlobal::displayError(kCannotGetValue);
        return Playback::kFailed;
    }
    // frameCount is at least 1 here, because openBakeFile closes the file and fails when it holds
    // no frame.
    const CacheFrameChoice choice = chooseBakeFrame(t, firstFrame, frameCount);
    const std::uint64_t frameBytes = kBakeFrameBytesPerVertex * vertexCount;
    // Frames lie one after another without a header: with 2400 bytes a frame, index 2 starts at
    // byte 4800.
    if (!readPositions(*file, choice.index * frameBytes, vertexCount, buffer)) {
        return refuseFit();
    }
    setPoints(points, buffer);
    if (choice.earlierWeight > 0.0) {
        // Reading at index - 1 relies on chooseBakeFrame giving a positive weight only with an
        // index of at least 1.
        if (!readPositions(*file, (choice.index - 1) * frameBytes, vertexCount, buffer)) {
            return refuseFit();
        }
        blendPoints(points, buffer, choice.earlierWeight);
    }
    return Playback::kShow;
}

bool wfCache::bakeFileIsCurrent(const MString& name, std::uint64_t vertexCount) const {
    // `file` is tested first because the last condition calls into it. That condition notices a
    // bake that was written again and renamed over the old one, although name and vertex count are
    // unchanged.
    return file && name == lastName && vertexCount == openedVertexCount && file->isStillAt(openedPath);
}

wfCache::Playback wfCache::openBakeFile(std::uint64_t vertexCount) {
    openedPath = resolvedFullName(lastName).asChar();
    file = ReadOnlyFile::open(openedPath);
    if (!file) {
        // The name as given is tried first; only when that does not open is a file of the same
        // name looked for beside the scene.
        const std::optional<MString> found = besideTheScene(lastName);
        file = found ? ReadOnlyFile::open(found->asChar()) : std::nullopt;
        if (!file) {
            MGlobal::displayError(nodeName() + ": Cache open failed\n");
            return Playback::kFailed;
        }
        lastName = *found;
        openedPath = found->asChar();
        // The found path goes into both lastName and the attribute, so that the next evaluation
        // reads a name equal to lastName. Otherwise bakeFileIsCurrent would fail every time and
        // the search would be repeated.
        MFnDependencyNode(thisMObject()).findPlug("cacheName").setValue(lastName);
    }
    openedVertexCount = vertexCount;
    const std::uint64_t frameBytes = kBakeFrameBytesPerVertex * vertexCount;
    // A file of 24000 bytes fits 100 vertices, but with 70 vertices a frame takes 1680 bytes and
    // 480 are left over, so it is refused. A file can pass this test for a different mesh whose
    // frame size happens to divide it.
    if (file->size() % frameBytes != 0) {
        return refuseFit();
    }
    frameCount = file->size() / frameBytes;
    // An empty file leaves no remainder and passes the test above, so it has to be caught
    // separately.
    if (frameCount == 0) {
        MGlobal::displayWarning(lastName + " : null cache file");
        file.reset();
        return Playback::kFailed;
    }
    // Here kShow means only that the file is ready; playBakeFile goes on to read the points.
    return Playback::kShow;
}

// A file that does not hold whole frames of this mesh is closed, so that the next evaluation looks again.
wfCache::Playback wfCache::refuseFit() {
    MGlobal::displayWarning(lastName + " : cache does not fit into the geometry");
    file.reset();
    return Playback::kFailed;
}

MString wfCache::nodeName() const {
    return MFnDependencyNode(thisMObject()).name();
}
