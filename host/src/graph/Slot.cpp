/*
 * Copies, builds and walks the tree of slots behind a plug. Children are stored by value and
 * elements through unique_ptr, so copying clones each element by hand, and the dirty query and the
 * dirty update both recurse through the two kinds of branch.
 */
#include "graph/Slot.h"

#include "graph/Attribute.h"

namespace wfhost {

Slot::Slot(const Slot& other) : value(other.value), dirty(other.dirty), children(other.children) {
    for (const auto& [index, element] : other.elements) {
        elements.emplace(index, std::make_unique<Slot>(*element));
    }
}

// Builds the whole copy before moving it in, so an exception leaves this slot as it was, and
// assigning from a slot inside this one's own tree reads the source before it is destroyed.
Slot& Slot::operator=(const Slot& other) {
    if (this != &other) {
        Slot copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Slot Slot::make(const Attribute& attribute, bool element, bool dirty) {
    Slot slot;
    slot.dirty = dirty;
    // The array level carries no children even for an array of compounds; each element gets its
    // own set when addElement calls back with `element` true.
    if (attribute.flags.array && !element) {
        return slot;
    }
    slot.value = attribute.defaultValue;
    slot.children.reserve(attribute.children.size());
    for (const auto& child : attribute.children) {
        slot.children.push_back(make(*child, false, dirty));
    }
    return slot;
}

bool Slot::needsEvaluation() const {
    if (dirty) {
        return true;
    }
    for (const Slot& child : children) {
        if (child.needsEvaluation()) {
            return true;
        }
    }
    for (const auto& entry : elements) {
        if (entry.second->needsEvaluation()) {
            return true;
        }
    }
    return false;
}

void Slot::setDirtyTree(bool value) {
    dirty = value;
    for (Slot& child : children) {
        child.setDirtyTree(value);
    }
    for (auto& entry : elements) {
        entry.second->setDirtyTree(value);
    }
}

Slot* Slot::element(unsigned logicalIndex) const {
    const auto found = elements.find(logicalIndex);
    return found == elements.end() ? nullptr : found->second.get();
}

// An index that is already present returns its slot unchanged; otherwise operator[] has just
// inserted a null pointer, which is filled here.
Slot& Slot::addElement(const Attribute& arrayAttribute, unsigned logicalIndex) {
    auto& entry = elements[logicalIndex];
    if (!entry) {
        // A new element of a dirty array is dirty too, so that "dirty" still covers the whole array.
        entry = std::make_unique<Slot>(make(arrayAttribute, true, dirty));
    }
    return *entry;
}

} // namespace wfhost
