#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>

// The scene file: a script of host commands that rebuilds the scene (see the host's README), or the same in
// the binary form for a file name ending in ".wfb"; opening reads either. Saving writes
// a new file beside the old one and renames it over it, so that a good file is never replaced by a part of
// one; a failed open leaves an empty, untitled scene.
class MFileIO {
public:
    // The full name of the scene file; empty for an untitled scene.
    static MString currentFile();
    // Names the scene file that save writes, without saving.
    static MStatus setCurrentFile(const MString& fileName);
    // Deletes every node and starts an untitled scene.
    static MStatus newFile();
    static MStatus open(const MString& fileName);
    static MStatus save();
    static MStatus saveAs(const MString& fileName);
};
