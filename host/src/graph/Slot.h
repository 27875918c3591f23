#pragma once

#include "graph/DataValue.h"

#include <map>
#include <memory>
#include <vector>

namespace wfhost {

class Attribute;

// One plug's storage in a data block: its value, whether it must be evaluated before it is read, and the
// slots below it (the children of a compound, the elements of an array by logical index). Elements are held
// by pointer so that handles into them stay valid while other elements come and go.
struct Slot {
    DataValue value;
    bool dirty = false;
    std::vector<Slot> children;
    std::map<unsigned, std::unique_ptr<Slot>> elements;

    Slot() = default;
    Slot(const Slot& other);
    Slot& operator=(const Slot& other);
    Slot(Slot&&) noexcept = default;
    Slot& operator=(Slot&&) noexcept = default;

    // A fresh slot for an attribute: the element level of an array attribute when `element` is true, else
    // the array level (no elements) for arrays and the plain value for the rest.
    static Slot make(const Attribute& attribute, bool element, bool dirty);

    // True when this slot or any slot below it is dirty.
    bool needsEvaluation() const;
    void setDirtyTree(bool value);
    Slot* element(unsigned logicalIndex) const;
    Slot& addElement(const Attribute& arrayAttribute, unsigned logicalIndex);
};

} // namespace wfhost
