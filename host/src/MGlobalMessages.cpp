/*
 * Appends messages to the host's log, echoing them to standard output when asked, and moves the
 * current time for viewFrame, which also evaluates the displayed meshes.
 */
#include <maya/MGlobal.h>

#include "DisplayedGeometry.h"
#include "HostState.h"

#include <cstdio>

namespace {

void record(wfhost::Message::Kind kind, const MString& text) {
    auto& state = wfhost::HostState::get();
    state.log.push_back({kind, text.str()});
    if (state.echo) {
        const std::string line = wfhost::formatMessage(state.log.back());
        std::fputs(line.c_str(), stdout);
        // Text that already ends its line gets no second newline; an empty message still prints a
        // blank line.
        if (line.empty() || line.back() != '\n') {
            std::fputc('\n', stdout);
        }
        // Flushed per message, so that output buffered for a pipe or file appears at once.
        std::fflush(stdout);
    }
}

} // namespace

void MGlobal::displayInfo(const MString& text) {
    record(wfhost::Message::Kind::Info, text);
}
void MGlobal::displayWarning(const MString& text) {
    record(wfhost::Message::Kind::Warning, text);
}
void MGlobal::displayError(const MString& text) {
    record(wfhost::Message::Kind::Error, text);
}

MGlobal::MMayaState MGlobal::mayaState(MStatus* status) {
    if (status != nullptr) {
        *status = MS::kSuccess;
    }
    return wfhost::HostState::get().mayaState;
}

MStatus MGlobal::viewFrame(const MTime& time) {
    wfhost::moveCurrentTime(time);
    return MS::kSuccess;
}

MStatus MGlobal::viewFrame(double frame) {
    // A bare frame number is counted in the current UI time unit.
    return viewFrame(MTime(frame, MTime::uiUnit()));
}
