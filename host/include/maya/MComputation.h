#pragma once

// A long computation that the user may interrupt. In this host a test or the command line requests the
// interrupt (wfhost::requestInterrupt); the request holds until the outermost computation ends.
class MComputation {
public:
    MComputation() = default;
    MComputation(const MComputation&) = delete;
    MComputation& operator=(const MComputation&) = delete;
    virtual ~MComputation();

    void beginComputation(bool showProgressBar = false, bool isInterruptable = true,
                          bool useWaitCursor = true);
    bool isInterruptRequested();
    void endComputation();

private:
    bool running_ = false;
    bool interruptible_ = false;
};
