#pragma once

#include <maya/MArgList.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

// The base of a plug-in's command. The host makes one object per call with the command's creator and calls
// doIt with the arguments; the result set during doIt is the command's result.
class MPxCommand {
public:
    MPxCommand() = default;
    virtual ~MPxCommand() = default;

    virtual MStatus doIt(const MArgList& args) = 0;
    virtual MStatus undoIt() { return MS::kFailure; }
    virtual MStatus redoIt() { return MS::kFailure; }
    virtual bool isUndoable() const { return false; }
    virtual bool hasSyntax() const { return false; }

    static void setResult(bool value);
    static void setResult(int value);
    static void setResult(double value);
    static void setResult(const MString& value);
    static void setResult(const char* value);
    static void setResult(const MIntArray& value);
    static void setResult(const MDoubleArray& value);
    static void setResult(const MStringArray& value);
    static void appendToResult(const MString& value);
    static void clearResult();
    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text);
    static void displayError(const MString& text);
};
