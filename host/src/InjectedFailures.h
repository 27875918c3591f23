#pragma once

namespace wfhost {

// Counts a call of the operation; true when a test planned this call to fail (wfhost/FailureInjection.h).
bool injectedFailure(const char* operation);

} // namespace wfhost
