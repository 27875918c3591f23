/*
 * Works on plug paths and finds the slots they name. A path is an attribute plus one index per
 * array level, counted from the top of the attribute tree, where a negative index is open.
 * Functions that walk a path list the attributes from the top down with chainOf and take the next
 * index each time they pass an array, so attribute position and array level advance separately.
 * The slot functions start at the block's top-level slot and descend in the same way.
 */
#include "graph/PlugPaths.h"

#include "graph/Node.h"
#include "graph/NodeClass.h"

namespace wfhost {

namespace {

// The attributes from the top level down to `leaf`.
unsigned chainOf(const Attribute* leaf, const Attribute* chain[], unsigned capacity) {
    // The first pass counts and the second fills the array from its end, which puts the top-level
    // attribute at chain[0] without a reversal.
    unsigned count = 0;
    for (const Attribute* up = leaf; up != nullptr && count < capacity; up = up->parent) {
        ++count;
    }
    unsigned position = count;
    for (const Attribute* up = leaf; up != nullptr && position > 0; up = up->parent) {
        chain[--position] = up;
    }
    return count;
}

// Counts compounds as well as arrays. The callers take chain[0] for the top-level attribute, which
// holds for chains up to this length.
constexpr unsigned kMaxNesting = 32;

// Gives null when the attribute has no placement in the type, or when the block has fewer slots
// than the type has top-level attributes.
Slot* topSlot(std::vector<Slot>& block, const NodeClass& nodeClass, const Attribute& top) {
    const auto* placement = top.placementIn(nodeClass);
    if (placement == nullptr || placement->topIndex >= block.size()) {
        return nullptr;
    }
    return &block[placement->topIndex];
}

void visitFrom(Slot& slot, const Attribute* const chain[], unsigned count, unsigned position, unsigned level,
               const PlugPath& path, const std::function<void(Slot&)>& visit) {
    const Attribute& attribute = *chain[position];
    Slot* current = &slot;
    if (attribute.flags.array) {
        const int index = path.indices[level++];
        const bool last = position + 1 == count;
        // An open index on the last attribute means the array itself, so its own slot is visited
        // once. Higher up it means each existing element.
        if (index < 0) {
            if (last) {
                visit(*current);
                return;
            }
            for (auto& entry : current->elements) {
                const Attribute& next = *chain[position + 1];
                visitFrom(entry.second->children[next.indexInParent], chain, count, position + 1, level, path,
                          visit);
            }
            return;
        }
        current = current->element(static_cast<unsigned>(index));
        if (current == nullptr) {
            return;
        }
    }
    if (position + 1 == count) {
        visit(*current);
        return;
    }
    const Attribute& next = *chain[position + 1];
    visitFrom(current->children[next.indexInParent], chain, count, position + 1, level, path, visit);
}

} // namespace

PlugPath attributePath(const Attribute& attribute) {
    PlugPath path;
    path.attribute = &attribute;
    return path;
}

// arrayDepth counts the array itself, so its own index is the last one in use. For b in a[2].b[3]
// the depth is 2 and the index is indices[1], which is 3.
int ownIndex(const PlugPath& path) {
    const Attribute& attribute = *path.attribute;
    return attribute.flags.array ? path.indices[attribute.arrayDepth - 1] : -1;
}

bool isArrayPlug(const PlugPath& path) {
    return path.attribute->flags.array && ownIndex(path) < 0;
}
bool isElementPlug(const PlugPath& path) {
    return path.attribute->flags.array && ownIndex(path) >= 0;
}

// The plug's own index is left out of the check: a[2].b is specific even when b is an open array,
// while a[-1].b is not.
bool isSpecific(const PlugPath& path) {
    const unsigned depth = path.attribute->arrayDepth;
    const unsigned above = path.attribute->flags.array ? depth - 1 : depth;
    for (unsigned level = 0; level < above; ++level) {
        if (path.indices[level] < 0) {
            return false;
        }
    }
    return true;
}

// An element's parent is its array, and the array's parent is the compound above. From a[2].b[3]
// the steps are a[2].b, a[2], a, and then whatever holds a.
std::optional<PlugPath> parentPath(const PlugPath& path) {
    if (isElementPlug(path)) {
        PlugPath parent = path;
        parent.indices[path.attribute->arrayDepth - 1] = -1;
        return parent;
    }
    const Attribute* up = path.attribute->parent;
    if (up == nullptr) {
        return std::nullopt;
    }
    // Starts from a fresh path so that indices deeper than the parent are not carried along.
    PlugPath parent;
    parent.attribute = up;
    for (unsigned level = 0; level < up->arrayDepth; ++level) {
        parent.indices[level] = path.indices[level];
    }
    return parent;
}

// Indices are copied as they are, so an array child comes out open only if its level was open in
// `path`.
PlugPath childPath(const PlugPath& path, const Attribute& child) {
    PlugPath result = path;
    result.attribute = &child;
    return result;
}

// Expects an array attribute. For any other one, level arrayDepth - 1 belongs to an array above it
// or does not exist.
PlugPath elementPath(const PlugPath& path, unsigned logicalIndex) {
    PlugPath result = path;
    result.indices[path.attribute->arrayDepth - 1] = static_cast<int>(logicalIndex);
    return result;
}

bool isAncestorOrSelf(const PlugPath& ancestor, const PlugPath& path) {
    if (ancestor.attribute != path.attribute && !ancestor.attribute->isAncestorOf(*path.attribute)) {
        return false;
    }
    // An open index matches in one direction only: a is above a[2], but a[2] is not above a, and
    // a[2] is not above a[3].x.
    for (unsigned level = 0; level < ancestor.attribute->arrayDepth; ++level) {
        if (ancestor.indices[level] >= 0 && ancestor.indices[level] != path.indices[level]) {
            return false;
        }
    }
    return true;
}

bool areRelated(const PlugPath& a, const PlugPath& b) {
    return isAncestorOrSelf(a, b) || isAncestorOrSelf(b, a);
}

// With `from` in, `to` out[5] and `descendant` in.x[3], the depths 0 and 1 give a shift of 1.
// Index 3 moves from level 0 to level 1 and the result is out[5].x[3].
std::optional<PlugPath> mapBelow(const PlugPath& from, const PlugPath& descendant, const PlugPath& to) {
    const Attribute* chain[kMaxNesting];
    const unsigned count = chainOf(descendant.attribute, chain, kMaxNesting);
    unsigned start = 0;
    while (start < count && chain[start] != from.attribute) {
        ++start;
    }
    if (start == count) {
        return std::nullopt;
    }
    PlugPath result = to;
    const int shift =
        static_cast<int>(to.attribute->arrayDepth) - static_cast<int>(from.attribute->arrayDepth);
    // The element chosen below an open array plug carries over to the other side.
    if (from.attribute->flags.array && ownIndex(from) < 0 && to.attribute->flags.array) {
        result.indices[to.attribute->arrayDepth - 1] = descendant.indices[from.attribute->arrayDepth - 1];
    }
    const Attribute* target = to.attribute;
    // Children are matched by position, not by name. The array flags must agree at each step, or
    // the index levels of the two sides would no longer line up.
    for (unsigned position = start + 1; position < count; ++position) {
        const unsigned childIndex = chain[position]->indexInParent;
        if (childIndex >= target->children.size()) {
            return std::nullopt;
        }
        target = target->children[childIndex].get();
        if (target->flags.array != chain[position]->flags.array) {
            return std::nullopt;
        }
    }
    // Only the levels below `from` are moved; those of `to` stay as given.
    for (unsigned level = from.attribute->arrayDepth; level < descendant.attribute->arrayDepth; ++level) {
        const int shifted = static_cast<int>(level) + shift;
        if (shifted < 0 || shifted >= static_cast<int>(PlugPath::kMaxArrayDepth)) {
            return std::nullopt;
        }
        result.indices[shifted] = descendant.indices[level];
    }
    result.attribute = target;
    return result;
}

PlugPath affectedPath(const PlugPath& source, const Attribute& affected) {
    PlugPath result = attributePath(affected);
    const Attribute* sourceChain[kMaxNesting];
    const Attribute* affectedChain[kMaxNesting];
    const unsigned sourceCount = chainOf(source.attribute, sourceChain, kMaxNesting);
    const unsigned affectedCount = chainOf(&affected, affectedChain, kMaxNesting);
    unsigned level = 0;
    // Stops where the two chains part. When a[2].x affects y in the same array, the result is
    // a[2].y; with different top-level attributes every index stays open.
    for (unsigned i = 0; i < sourceCount && i < affectedCount && sourceChain[i] == affectedChain[i]; ++i) {
        if (affectedChain[i]->flags.array) {
            result.indices[level] = source.indices[level];
            ++level;
        }
    }
    return result;
}

Slot* findSlot(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path, bool create) {
    const Attribute* chain[kMaxNesting];
    const unsigned count = chainOf(path.attribute, chain, kMaxNesting);
    Slot* slot = topSlot(block, nodeClass, *chain[0]);
    unsigned level = 0;
    for (unsigned position = 0; slot != nullptr && position < count; ++position) {
        const Attribute& attribute = *chain[position];
        if (position > 0) {
            slot = &slot->children[attribute.indexInParent];
        }
        if (attribute.flags.array) {
            const int index = path.indices[level++];
            // An open index names a slot only at the end of the path, where it is the array's own
            // slot. Higher up it would stand for many slots, so the result is null.
            if (index < 0) {
                return position + 1 == count ? slot : nullptr;
            }
            Slot* element = slot->element(static_cast<unsigned>(index));
            // Without `create`, a missing element ends the walk with null. With it, each missing
            // element on the way is added.
            slot = element != nullptr
                       ? element
                       : (create ? &slot->addElement(attribute, static_cast<unsigned>(index)) : nullptr);
        }
    }
    return slot;
}

void forEachSlot(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path,
                 const std::function<void(Slot&)>& visit) {
    const Attribute* chain[kMaxNesting];
    const unsigned count = chainOf(path.attribute, chain, kMaxNesting);
    Slot* top = topSlot(block, nodeClass, *chain[0]);
    if (top != nullptr) {
        visitFrom(*top, chain, count, 0, 0, path, visit);
    }
}

void markClean(std::vector<Slot>& block, const NodeClass& nodeClass, const PlugPath& path) {
    std::optional<PlugPath> current = path;
    bool first = true;
    while (current) {
        if (Slot* slot = findSlot(block, nodeClass, *current, false)) {
            // Slots above the plug lose only their own flag, because siblings of the plug may
            // still be dirty. A slot that does not exist is skipped and the walk goes on upward.
            if (first) {
                slot->setDirtyTree(false);
            } else {
                slot->dirty = false;
            }
        }
        first = false;
        current = parentPath(*current);
    }
}

std::string attributePathName(const PlugPath& path, bool longNames) {
    const Attribute* chain[kMaxNesting];
    const unsigned count = chainOf(path.attribute, chain, kMaxNesting);
    // Write from the topmost array ancestor down; compound parents above it are implied by unique names.
    unsigned first = count - 1;
    // For a compound c holding an array a with a child x, the name is a[3].x, without c. With no
    // array in the chain only the last attribute is written.
    for (unsigned position = 0; position < count; ++position) {
        if (chain[position]->flags.array) {
            first = position;
            break;
        }
    }
    std::string name;
    unsigned level = 0;
    for (unsigned position = 0; position < count; ++position) {
        const Attribute& attribute = *chain[position];
        const int index = attribute.flags.array ? path.indices[level++] : -1;
        if (position < first) {
            continue;
        }
        if (!name.empty()) {
            name += '.';
        }
        name += longNames ? attribute.longName : attribute.shortName;
        if (index >= 0) {
            // An open index is written out only in the middle of a name: a[-1].x, but plain a for
            // the array itself.
            name += '[' + std::to_string(index) + ']';
        } else if (attribute.flags.array && position + 1 < count) {
            name += "[-1]";
        }
    }
    return name;
}

std::string plugName(const Node& node, const PlugPath& path, bool longNames) {
    return node.name() + "." + attributePathName(path, longNames);
}

} // namespace wfhost
