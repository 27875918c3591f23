// The host's interruptible computation: the user's interrupt request, or one a test or the command line
// schedules, reaches the computation that polls for it.
#include <maya/MComputation.h>

#include "HostState.h"

MComputation::~MComputation() {
    endComputation();
}

void MComputation::beginComputation(bool, bool isInterruptable, bool) {
    if (running_) {
        return;
    }
    running_ = true;
    interruptible_ = isInterruptable;
    auto& state = wfhost::HostState::get();
    if (state.computations++ == 0 && state.computationsBeforeInterrupt > 0) {
        --state.computationsBeforeInterrupt;
    }
}

bool MComputation::isInterruptRequested() {
    if (!running_ || !interruptible_) {
        return false;
    }
    auto& state = wfhost::HostState::get();
    if (wfhost::HostState::signalledInterrupt != 0) {
        wfhost::HostState::signalledInterrupt = 0;
        state.interruptRequested = true;
    }
    if (state.computationsBeforeInterrupt == 0 && --state.pollsBeforeInterrupt == 0) {
        state.computationsBeforeInterrupt = -1;
        state.interruptRequested = true;
    }
    state.interruptNoticed = state.interruptNoticed || state.interruptRequested;
    return state.interruptRequested;
}

void MComputation::endComputation() {
    if (!running_) {
        return;
    }
    running_ = false;
    auto& state = wfhost::HostState::get();
    if (--state.computations == 0) {
        state.interruptRequested = false;
        // A schedule aimed at this computation that it never polled far enough does not carry over.
        if (state.computationsBeforeInterrupt == 0) {
            state.computationsBeforeInterrupt = -1;
        }
    }
}
