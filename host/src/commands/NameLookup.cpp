/*
 * Turns the names that users and scripts type into nodes and plugs. A plug name is cut at its
 * first dot: the left part goes through findNodeByName, and the right part is followed one
 * component at a time, each step extending the path built so far. The helpers signal failure with
 * an empty result, and only the two functions that take a command name show an error.
 */
#include "commands/NameLookup.h"

#include "HostState.h"
#include "commands/CommandArguments.h"
#include "graph/PlugPaths.h"
#include "values/NumberText.h"

#include <limits>

namespace wfhost {

namespace {

// Empty parts are kept and there is at least one part, so callers may use back() freely. "|a|b"
// gives "", "a" and "b", where the empty first part marks a path from the top.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return parts;
        }
        start = end + 1;
    }
}

// One step of an attribute path: a name with an optional index or index range.
struct Component {
    std::string name;
    std::optional<unsigned> first;
    std::optional<unsigned> last;
};

// The upper bound is the largest int although the result is unsigned, so an index also fits a
// signed int.
std::optional<unsigned> parseIndex(const std::string& text) {
    const auto value = parseInteger(text);
    if (!value || *value < 0 || *value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<unsigned>(*value);
}

// For "pnts[2:5]" the bracket is at 4 and the length is 9, so the 3 characters "2:5" are cut out,
// giving first 2 and last 5. A single index sets both ends alike, and a range that runs backwards
// is refused.
std::optional<Component> parseComponent(const std::string& text) {
    Component component;
    const std::size_t open = text.find('[');
    component.name = text.substr(0, open);
    if (component.name.empty()) {
        return std::nullopt;
    }
    if (open == std::string::npos) {
        return component;
    }
    if (text.back() != ']') {
        return std::nullopt;
    }
    const std::string inside = text.substr(open + 1, text.size() - open - 2);
    const std::size_t colon = inside.find(':');
    component.first = parseIndex(inside.substr(0, colon));
    component.last = colon == std::string::npos ? component.first : parseIndex(inside.substr(colon + 1));
    if (!component.first || !component.last || *component.last < *component.first) {
        return std::nullopt;
    }
    return component;
}

const Attribute* childNamed(const Attribute& parent, const std::string& name) {
    for (const auto& child : parent.children) {
        if (child->longName == name || child->shortName == name) {
            return child.get();
        }
    }
    return nullptr;
}

// Attributes are tried before aliases, so an alias cannot hide an attribute of the same name. An
// alias yields its whole stored path, from which later components continue.
std::optional<PlugPath> firstPath(const Node& node, const std::string& name) {
    if (const Attribute* attribute = node.nodeClass().findAttribute(name)) {
        return attributePath(*attribute);
    }
    for (const Alias& alias : node.aliases) {
        if (alias.name == name) {
            return alias.plug;
        }
    }
    return std::nullopt;
}

// A name that starts with a dot, such as ".tx", refers to the current node. A name without a dot
// leaves the node null and is refused.
std::optional<PlugReference> resolvePlug(const std::string& name) {
    auto& state = HostState::get();
    const std::size_t dot = name.find('.');
    Node* node = nullptr;
    if (dot == 0) {
        node = state.currentNode();
    } else if (dot != std::string::npos) {
        node = findNodeByName(state.scene, name.substr(0, dot));
    }
    if (node == nullptr) {
        return std::nullopt;
    }
    const std::vector<std::string> parts = split(name.substr(dot + 1), '.');
    PlugReference reference;
    // The reference shares ownership of the node, which keeps it alive for as long as the caller
    // holds the reference.
    reference.node = std::static_pointer_cast<Node>(node->shared_from_this());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const auto component = parseComponent(parts[i]);
        if (!component) {
            return std::nullopt;
        }
        if (i == 0) {
            const auto path = firstPath(*node, component->name);
            if (!path) {
                return std::nullopt;
            }
            reference.path = *path;
        } else {
            // Only direct children are searched, so every level of a nested compound must be
            // spelled out.
            const Attribute* child = childNamed(*reference.path.attribute, component->name);
            if (child == nullptr) {
                return std::nullopt;
            }
            reference.path = childPath(reference.path, *child);
        }
        if (!component->first) {
            continue;
        }
        // Equal ends are a plain index, so "[3:3]" behaves like "[3]". A real range is allowed
        // only in the last component, since nothing could follow several elements at once.
        const bool isRange = component->first != component->last;
        if (!isArrayPlug(reference.path) || (isRange && i + 1 != parts.size())) {
            return std::nullopt;
        }
        // With a range, the path points at its first element and the bounds are kept beside it.
        reference.path = elementPath(reference.path, *component->first);
        if (isRange) {
            reference.range = std::make_pair(*component->first, *component->last);
        }
    }
    return reference;
}

} // namespace

// Looks up the last part, then climbs through the parents, matching the earlier parts from right
// to left. "a|b" needs only that b's parent is a, while "|a|b" also needs a to have no parent.
// Only the node that scene.find returns is checked; no other node of the same name is tried.
Node* findNodeByName(const Scene& scene, const std::string& name) {
    // A single leading colon is dropped; later ones stay part of the name.
    const std::string plain = name.starts_with(":") ? name.substr(1) : name;
    const std::vector<std::string> parts = split(plain, '|');
    Node* node = scene.find(parts.back());
    Node* up = node;
    for (std::size_t i = parts.size() - 1; i-- > 0 && up != nullptr;) {
        up = up->dagParent;
        // An empty part anywhere but at the front, as in "a||b", matches nothing.
        if (parts[i].empty()) {
            // A leading "|": the path starts at the top of the DAG.
            return i == 0 && up == nullptr ? node : nullptr;
        }
        if (up == nullptr || up->name() != parts[i]) {
            return nullptr;
        }
    }
    return up != nullptr ? node : nullptr;
}

// The error is shown here, so a caller that gets nothing back should fail without adding its own
// message.
std::optional<PlugReference> findPlugByName(const char* command, const std::string& name) {
    auto reference = resolvePlug(name);
    if (!reference) {
        commandError(std::string(command) + ": No object matches name: " + name);
    }
    return reference;
}

// Returns null after showing the error, under the same arrangement as findPlugByName.
Node* findNodeOrReport(const char* command, const std::string& name) {
    Node* node = findNodeByName(HostState::get().scene, name);
    if (node == nullptr) {
        commandError(std::string(command) + ": No object matches name: " + name);
    }
    return node;
}
} // namespace wfhost
