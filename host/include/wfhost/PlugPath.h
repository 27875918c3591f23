#pragma once

#include <array>

namespace wfhost {

class Attribute;

// Where a plug sits on its node: the attribute, and one logical index for each array attribute on the way
// from the top-level attribute down to it (-1 where no element is chosen, which on the attribute itself
// makes the plug the whole array).
struct PlugPath {
    static constexpr unsigned kMaxArrayDepth = 4;

    const Attribute* attribute = nullptr;
    std::array<int, kMaxArrayDepth> indices{-1, -1, -1, -1};

    bool operator==(const PlugPath& other) const = default;
};

} // namespace wfhost
