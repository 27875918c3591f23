// The solver's interrupt interface over the host's interruptible computation.
#include "nodes/solver/myInterrup.h"

void myInterrup::beginComputation() {
    computation.beginComputation(false, true, true);
}

bool myInterrup::isInterruptRequested() {
    return computation.isInterruptRequested();
}

void myInterrup::endComputation() {
    computation.endComputation();
}
