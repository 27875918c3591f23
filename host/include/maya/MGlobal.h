#pragma once

#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTime.h>

class MSelectionList;

// The host's global services: messages, commands, scripts and the session's state.
class MGlobal {
public:
    enum MMayaState { kInteractive, kBatch, kLibraryApp, kBaseUIMode };
    enum ListAdjustment { kReplaceList, kXORWithList, kAddToList, kRemoveFromList, kAddToHeadOfList };

    static void displayInfo(const MString& text);
    static void displayWarning(const MString& text);
    static void displayError(const MString& text);

    // Runs a script of commands; the result is the last command's.
    static MStatus executeCommand(const MString& command, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MString& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MStringArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, int& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, double& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MIntArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MStatus executeCommand(const MString& command, MDoubleArray& result, bool displayEnabled = false,
                                  bool undoEnabled = false);
    static MString executeCommandStringResult(const MString& command, bool displayEnabled = false,
                                              bool undoEnabled = false, MStatus* status = nullptr);
    // Runs the script in a file: a full name as given, a relative one in the folders of the loaded plug-in
    // modules (the one being loaded included), never in the working folder.
    static MStatus sourceFile(const MString& fileName);

    static MMayaState mayaState(MStatus* status = nullptr);
    // Sets the current time, as the time slider does.
    static MStatus viewFrame(const MTime& time);
    static MStatus viewFrame(double frame);

    // The user's active selection, in the order the items were selected (the last is the lead). Items of
    // deleted nodes drop out of it.
    static MStatus getActiveSelectionList(MSelectionList& list, bool orderedSelectionIfAvailable = false);
    static MStatus setActiveSelectionList(const MSelectionList& list,
                                          ListAdjustment adjustment = kReplaceList);
    static MStatus selectByName(const MString& name, ListAdjustment adjustment = kAddToList);
    static MStatus clearSelectionList();
};
