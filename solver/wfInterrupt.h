#pragma once

// How the solver asks its caller whether the user has interrupted the computation. The base class never
// interrupts; the solver node derives one that asks the host.
class wfInterrupt {
public:
    virtual ~wfInterrupt() = default;
    virtual void beginComputation() {}
    virtual bool isInterruptRequested() { return false; }
    virtual void endComputation() {}
};
