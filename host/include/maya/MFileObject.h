#pragma once

#include <maya/MString.h>

// A file name in two parts, a folder (the raw path) and a name in it (the raw name), as given, and resolved:
// absolute against the working folder and normalised ("a/./b/../c" is "a/c").
class MFileObject {
public:
    // The folder keeps the name; the name keeps the folder.
    void setRawPath(const MString& path) { rawPath_ = path; }
    void setRawName(const MString& name) { rawName_ = name; }
    // Splits a full name after its last '/': "dir/scene.wfa" is the folder "dir/" and the name "scene.wfa".
    void setRawFullName(const MString& fullName);
    // The same as setRawName.
    void setName(const MString& name) { setRawName(name); }

    MString rawPath() const { return rawPath_; }
    MString rawName() const { return rawName_; }
    MString rawFullName() const;
    // The folder and name joined, resolved; the folder alone when there is no name; empty when both are.
    MString resolvedFullName() const;
    // The folder of the resolved full name, ending in '/', so that a name can follow it.
    MString resolvedPath() const;
    MString resolvedName() const;
    // Whether a file or folder is at the resolved full name.
    bool exists() const;

private:
    MString rawPath_;
    MString rawName_;
};
