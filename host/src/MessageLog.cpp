/*
 * Formats messages for display and gives access to the host's one log, prefixing only warnings and
 * errors.
 */
#include <wfhost/MessageLog.h>

#include "HostState.h"

namespace wfhost {

std::string formatMessage(const Message& message) {
    switch (message.kind) {
    case Message::Kind::Warning:
        return "Warning: " + message.text;
    case Message::Kind::Error:
        return "Error: " + message.text;
    case Message::Kind::Info:
    case Message::Kind::Status:
        break;
    }
    return message.text;
}

const std::vector<Message>& messages() {
    // This is the live log, not a snapshot: later messages and clearMessages change what the
    // caller sees.
    return HostState::get().log;
}
void clearMessages() {
    HostState::get().log.clear();
}
void echoMessages(bool on) {
    HostState::get().echo = on;
}

} // namespace wfhost
