#pragma once

#include <wfhost/PlugPath.h>

#include <cstdint>

namespace wfhost {

class Node;

// One connection from a source plug to a destination plug. `serial` orders connections by creation.
struct Connection {
    Node* source = nullptr;
    PlugPath sourcePath;
    Node* destination = nullptr;
    PlugPath destinationPath;
    std::uint64_t serial = 0;
};

} // namespace wfhost
