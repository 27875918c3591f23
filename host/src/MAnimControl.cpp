/*
 * Reads and moves the scene's current time; moving it also evaluates the displayed meshes before
 * success is returned.
 */
#include <maya/MAnimControl.h>

#include "DisplayedGeometry.h"
#include "HostState.h"

MTime MAnimControl::currentTime() {
    return wfhost::HostState::get().scene.currentTime();
}

MStatus MAnimControl::setCurrentTime(const MTime& time) {
    wfhost::moveCurrentTime(time);
    return MS::kSuccess;
}

bool MAnimControl::isPlaying() {
    return wfhost::HostState::get().playing;
}
