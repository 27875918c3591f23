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
    ++wfhost::HostState::get().computations;
}

bool MComputation::isInterruptRequested() {
    return running_ && interruptible_ && wfhost::HostState::get().interruptRequested;
}

void MComputation::endComputation() {
    if (!running_) {
        return;
    }
    running_ = false;
    auto& state = wfhost::HostState::get();
    if (--state.computations == 0) {
        state.interruptRequested = false;
    }
}
