/*
 * Opens and saves scene files and keeps the name of the current one in HostState. Opening resets
 * the scene first, reads either the binary form or a script, and records the name only once the
 * whole file has been read, so a failed open leaves an empty scene. Saving goes through saveAs,
 * which picks the format from the file name and changes the current name only after the write has
 * succeeded.
 */
#include <maya/MFileIO.h>

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MGlobal.h>

#include <wfhost/BinaryScene.h>
#include <wfhost/HostControl.h>

#include "HostState.h"
#include "graph/DynamicAttributes.h"
#include "scene/AtomicFile.h"
#include "scene/SceneWriter.h"
#include "script/ScriptRunner.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Makes the name absolute and tidies it as text, without following symbolic links: "a/../b" in the
// directory /work becomes "/work/b". If the absolute path cannot be found, the name is kept as
// given.
std::string fullName(const MString& fileName) {
    std::error_code error;
    const auto path = std::filesystem::absolute(fileName.str(), error);
    return error ? fileName.str() : path.lexically_normal().string();
}

// Marks the host as reading a scene file for as long as it lives, and puts back the UI units that the file
// changed unless the whole file was read.
class ReadingScene {
public:
    // A counter rather than a flag, so that when one reading is nested in another the host still
    // counts as reading until the outer one ends.
    ReadingScene() { ++wfhost::HostState::get().readingScene; }
    ~ReadingScene() {
        --wfhost::HostState::get().readingScene;
        if (!complete) {
            MDistance::setUIUnit(distance_);
            MAngle::setUIUnit(angle_);
            MTime::setUIUnit(time_);
        }
    }
    ReadingScene(const ReadingScene&) = delete;
    ReadingScene& operator=(const ReadingScene&) = delete;

    // Starts false, so leaving the block early, by an exception for instance, also restores the
    // units. The owner sets it after the script has succeeded.
    bool complete = false;

private:
    // These initializers take the units when the object is made, so it must be created before the
    // script runs.
    MDistance::Unit distance_ = MDistance::uiUnit();
    MAngle::Unit angle_ = MAngle::uiUnit();
    MTime::Unit time_ = MTime::uiUnit();
};

// A scene the host saved begins with its header line and ends with its closing comment; one that has the
// header but not the end lost its last statements, which a script would not notice.
bool isCutShort(const std::string& text) {
    const std::string_view header = "//Weftrix ASCII scene\n";
    const std::string_view ending = "// End of scene";
    std::string_view rest = text;
    // Trailing white space is dropped first, because a saved scene has a line break after its
    // closing comment. The cast is needed since isspace is undefined for negative characters.
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.back()))) {
        rest.remove_suffix(1);
    }
    // A text without the header is not judged at all, so a script written by hand passes without
    // the closing comment.
    return rest.starts_with(header) && !rest.ends_with(ending);
}

} // namespace

MString MFileIO::currentFile() {
    return MString(wfhost::HostState::get().sceneFile);
}

MStatus MFileIO::setCurrentFile(const MString& fileName) {
    if (fileName.length() == 0) {
        return MS::kInvalidParameter;
    }
    wfhost::HostState::get().sceneFile = fullName(fileName);
    return MS::kSuccess;
}

MStatus MFileIO::newFile() {
    wfhost::resetScene();
    return MS::kSuccess;
}

MStatus MFileIO::open(const MString& fileName) {
    wfhost::resetScene();
    if (wfhost::isBinaryScene(fileName.str())) {
        if (!wfhost::readBinaryScene(fileName.str())) {
            wfhost::resetScene();
            MGlobal::displayError(MString("The scene file \"") + fileName + "\" was not opened.");
            return MS::kFailure;
        }
        wfhost::HostState::get().sceneFile = fullName(fileName);
        return MS::kSuccess;
    }
    std::ifstream in(fileName.str(), std::ios::binary);
    const std::string text = in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
    if (!in || in.bad()) {
        MGlobal::displayError(MString("Cannot open the scene file \"") + fileName + "\".");
        return MS::kFailure;
    }
    // Tested before the script runs, so no statement of an incomplete file is carried out.
    if (isCutShort(text)) {
        MGlobal::displayError(MString("The scene file \"") + fileName +
                              "\" is cut short: it does not end as a saved scene ends.");
        return MS::kFailure;
    }
    wfhost::CommandResult result;
    MStatus status;
    {
        // The block ends the reading before the status is examined: the units are back and the
        // counter is lowered by the time a failed scene is reset below.
        ReadingScene reading;
        status = wfhost::runScript(text, std::filesystem::path(fileName.str()).filename().string(), result);
        reading.complete = status == MS::kSuccess;
    }
    if (!status) {
        // What the file built up to the bad line is not a scene anybody saved.
        wfhost::resetScene();
        MGlobal::displayError(MString("The scene file \"") + fileName + "\" was not opened.");
        return status;
    }
    wfhost::HostState::get().sceneFile = fullName(fileName);
    return MS::kSuccess;
}

MStatus MFileIO::save() {
    const MString current = currentFile();
    if (current.length() == 0) {
        MGlobal::displayError("The scene is untitled: give it a file name before saving it.");
        return MS::kFailure;
    }
    return saveAs(current);
}

MStatus MFileIO::saveAs(const MString& fileName) {
    // This test comes before the choice of format, so it holds for text and binary files alike,
    // and a refusal leaves the file on disk as it was.
    if (const std::string unsaved = wfhost::dynamicAttributeWithoutSavedForm(wfhost::HostState::get().scene);
        !unsaved.empty()) {
        MGlobal::displayError(MString("Cannot save the scene file \"") + fileName + "\": the attribute '" +
                              unsaved.c_str() + "' added to its node has no saved form.");
        return MS::kFailure;
    }
    if (wfhost::isBinarySceneName(fileName.str())) {
        // writeBinaryScene has already displayed the reason for a failure, so only the status is
        // passed on here.
        return wfhost::writeBinaryScene(fileName.str()) ? setCurrentFile(fileName) : MStatus(MS::kFailure);
    }
    std::string error;
    if (!wfhost::writeFileAtomically(fileName.str(), wfhost::sceneText(), error)) {
        MGlobal::displayError(MString("Cannot save the scene file \"") + fileName + "\": " + error.c_str());
        return MS::kFailure;
    }
    return setCurrentFile(fileName);
}
