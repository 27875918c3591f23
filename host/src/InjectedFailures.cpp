// The plan of host calls that tests make fail, and the count of calls made since it was set.
#include "InjectedFailures.h"

#include <wfhost/FailureInjection.h>

#include <map>

namespace wfhost {

namespace {

struct Plan {
    unsigned failingCall = 0;
    unsigned callsSeen = 0;
};

std::map<std::string, Plan>& plans() {
    static std::map<std::string, Plan> planned;
    return planned;
}

} // namespace

void failNthCall(const std::string& operation, unsigned nth) {
    plans()[operation] = Plan{nth, 0};
}

void clearInjectedFailures() {
    plans().clear();
}

bool injectedFailure(const char* operation) {
    const auto found = plans().find(operation);
    if (found == plans().end()) {
        return false;
    }
    Plan& plan = found->second;
    if (++plan.callsSeen != plan.failingCall) {
        return false;
    }
    plans().erase(found);
    return true;
}

} // namespace wfhost
