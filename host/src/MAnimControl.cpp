#include <maya/MAnimControl.h>

#include "HostState.h"

MTime MAnimControl::currentTime() {
    return wfhost::HostState::get().scene.currentTime();
}

MStatus MAnimControl::setCurrentTime(const MTime& time) {
    wfhost::HostState::get().scene.setCurrentTime(time);
    return MS::kSuccess;
}

bool MAnimControl::isPlaying() {
    return wfhost::HostState::get().playing;
}
