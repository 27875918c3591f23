#pragma once

#include "solver/wfInterrupt.h"

#include <maya/MComputation.h>

// Passes the host's interrupt request (the user's interrupt key during a long computation) to the solver's
// steps. One lives in each solver node and is lent to every solver it builds.
class myInterrup : public wfInterrupt {
public:
    void beginComputation() override;
    bool isInterruptRequested() override;
    void endComputation() override;

private:
    MComputation computation;
};
