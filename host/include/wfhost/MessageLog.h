#pragma once

#include <string>
#include <vector>

namespace wfhost {

// What MGlobal::displayInfo, displayWarning and displayError said, in order, and what MStatus::perror wrote
// ("text: status text", kind Status, also on the standard error). Tests read it; the command line prints
// what the display calls said as it comes.
struct Message {
    enum class Kind { Info, Warning, Error, Status };
    Kind kind;
    std::string text;

    bool operator==(const Message& other) const = default;
};

// The form in which the host shows a message: "Warning: text", "Error: text", or the text alone.
std::string formatMessage(const Message& message);

const std::vector<Message>& messages();
void clearMessages();
// Sends each new message to the standard output as well (off by default).
void echoMessages(bool on);

} // namespace wfhost
