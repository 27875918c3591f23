/*
 * Answers a context's time: the scene's current time when normal, otherwise its stored one.
 */
#include <maya/MDGContext.h>

#include "HostState.h"

MDGContext MDGContext::fsNormal;

MStatus MDGContext::getTime(MTime& time) const {
    time = getTime();
    return MS::kSuccess;
}

MTime MDGContext::getTime() const {
    return normal_ ? wfhost::HostState::get().scene.currentTime() : time_;
}
