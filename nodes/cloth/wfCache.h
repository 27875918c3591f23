#pragma once

#include "nodes/cloth/PluginFiles.h"

#include <maya/MPointArray.h>
#include <maya/MPxNode.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Plays cached vertex positions back onto a mesh: "output" is "input" with its points taken from the
// positions stored for "time", blended between the two stored frames around a fractional time. The cache is
// one bake file, kept open between evaluations, or with "perFrameCache" one file per frame named like the
// per-frame state files, of which only the positions block is read.
class wfCache : public MPxNode {
public:
    static const MTypeId id;
    static void* creator();
    static MStatus initialize();

    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static MObject input;
    static MObject startTime;
    static MObject time;
    static MObject output;
    static MObject cacheName;
    static MObject perFrameCache;

private:
    enum class Playback { kShow, kNothingToShow, kFailed };

    Playback playBakeFile(MDataBlock& block, MPointArray& points);
    Playback playPerFrameFiles(MDataBlock& block, MPointArray& points);
    // Opens the bake file named `lastName` for a mesh of n vertices, in the open scene's folder when it is
    // not at its own path, and checks that it holds whole frames.
    Playback openBakeFile(std::uint64_t vertexCount);
    // Whether the open bake file is the one to play: opened for this name and vertex count, and still the
    // file at its name, which a new bake replaces by a rename.
    bool bakeFileIsCurrent(const MString& name, std::uint64_t vertexCount) const;
    Playback refuseFit();

    MString nodeName() const;

    // Frames in the open bake file.
    std::uint64_t frameCount = 0;
    std::optional<ReadOnlyFile> file;
    // One frame of positions, 3n doubles, and the points played from them; both kept between evaluations
    // so that playing frame after frame reuses their memory.
    std::vector<double> buffer;
    MPointArray playedPoints;
    // The cache name the bake file was opened for; in per-frame mode the name of the evaluation in progress.
    MString lastName;
    // Where the bake file was opened and the vertex count its size was checked against.
    std::string openedPath;
    std::uint64_t openedVertexCount = 0;
};
