/*
 * Holds an ordered list of items, where an item is a node with an optional component. Names,
 * objects and paths are checked by the add overloads and then go through addItem, which either
 * extends a matching item or appends a new one. Two items match by node and component kind, as
 * sameItem defines it, and merge() and the lookup by path use the same rule. Components are copied
 * on the way in, so the list can extend its own without changing the caller's.
 */
#include <maya/MSelectionList.h>

#include "geometry/ComponentObject.h"
#include "graph/Node.h"
#include "selection/SelectionNames.h"
#include "values/StatusOut.h"

#include <algorithm>

using wfhost::ComponentObject;
using wfhost::Node;
using wfhost::objectAs;
using wfhost::setStatus;

namespace {

// The elements themselves are not compared: vertices 1 and vertices 5 of one mesh are the same
// item, which lets addItem join them, while its vertices and its edges are two items. A bare node
// matches only a bare node.
bool sameItem(const MSelectionList::Item& a, const MSelectionList::Item& b) {
    return a.node == b.node && a.component.isNull() == b.component.isNull() &&
           (a.component.isNull() || a.component.apiType() == b.component.apiType());
}

// A copy of a component, so that merging into a list's item never changes a component the caller holds.
MObject copyOf(const MObject& component) {
    const auto* elements = objectAs<ComponentObject>(component);
    return elements != nullptr ? MObject(std::make_shared<ComponentObject>(*elements)) : MObject();
}

} // namespace

MStatus MSelectionList::clear() {
    items_.clear();
    return MS::kSuccess;
}

bool MSelectionList::isEmpty(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return items_.empty();
}

unsigned MSelectionList::length(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return static_cast<unsigned>(items_.size());
}

// Without merge the item is appended even if the list already has a match. With merge, a bare node
// that is already held changes nothing, and a component gives its elements to the held one.
void MSelectionList::addItem(const Item& item, bool merge) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [&](const Item& held) { return sameItem(held, item); });
    if (!merge || found == items_.end()) {
        items_.push_back({item.node, copyOf(item.component)});
        return;
    }
    if (auto* held = objectAs<ComponentObject>(found->component)) {
        // The incoming component can't be null here, because sameItem matched it with a held
        // component of the same kind.
        for (const int element : objectAs<ComponentObject>(item.component)->elements()) {
            held->add(element);
        }
    }
}

MStatus MSelectionList::add(const MString& matchString, bool) {
    // Names are merged whatever the second argument says. One pattern can yield several items, and
    // the call fails only when it yields none.
    const auto items = wfhost::matchSelectionName(matchString.str());
    for (const Item& item : items) {
        addItem(item, true);
    }
    return items.empty() ? MS::kInvalidParameter : MS::kSuccess;
}

MStatus MSelectionList::add(const MObject& object, bool mergeWithExisting) {
    const auto* node = objectAs<Node>(object);
    if (node == nullptr || !node->alive()) {
        return MS::kInvalidParameter;
    }
    addItem({object, MObject()}, mergeWithExisting);
    return MS::kSuccess;
}

MStatus MSelectionList::add(const MDagPath& path, const MObject& component, bool mergeWithExisting) {
    // A null component stands for the whole object; any other object must be a ComponentObject,
    // since copyOf would turn a different kind into null and the item into a bare node.
    if (!path.isValid() || (!component.isNull() && objectAs<ComponentObject>(component) == nullptr)) {
        return MS::kInvalidParameter;
    }
    addItem({path.node(), component}, mergeWithExisting);
    return MS::kSuccess;
}

MStatus MSelectionList::remove(unsigned index) {
    if (index >= items_.size()) {
        return MS::kInvalidParameter;
    }
    // Later items move down by one, so a caller that removes several should go from the highest
    // index to the lowest.
    items_.erase(items_.begin() + index);
    return MS::kSuccess;
}

MStatus MSelectionList::merge(const MSelectionList& other, MergeStrategy strategy) {
    for (const Item& item : other.items_) {
        // Searched anew for each item, because erasing and appending invalidate earlier iterators.
        const auto found = std::find_if(items_.begin(), items_.end(),
                                        [&](const Item& held) { return sameItem(held, item); });
        if (strategy == kMergeNormal) {
            addItem(item, true);
        } else if (found != items_.end()) {
            items_.erase(found);
        } else if (strategy == kXORWithList) {
            addItem(item, false);
        }
    }
    return MS::kSuccess;
}

MStatus MSelectionList::getDependNode(unsigned index, MObject& node) const {
    if (index >= items_.size()) {
        return MS::kInvalidParameter;
    }
    node = items_[index].node;
    return MS::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned index, MDagPath& path, MObject& component) const {
    // The index is tested first, so a bad one never reaches the item access. A node without a DAG
    // path fails too, and then the component argument keeps its old value.
    if (index >= items_.size() || !MDagPath::getAPathTo(items_[index].node, path)) {
        return MS::kInvalidParameter;
    }
    component = items_[index].component;
    return MS::kSuccess;
}

MStatus MSelectionList::getDagPath(unsigned index, MDagPath& path) const {
    MObject component;
    return getDagPath(index, path, component);
}

bool MSelectionList::hasItem(const MObject& node, MStatus* status) const {
    setStatus(status, MS::kSuccess);
    // Looks at the node alone, so an item that holds just some of its vertices counts too.
    return std::any_of(items_.begin(), items_.end(), [&](const Item& item) { return item.node == node; });
}

bool MSelectionList::hasItem(const MDagPath& path, const MObject& component, MStatus* status) const {
    setStatus(status, MS::kSuccess);
    const Item wanted{path.node(), component};
    return std::any_of(items_.begin(), items_.end(),
                       [&](const Item& item) { return sameItem(item, wanted); });
}

MStatus MSelectionList::getSelectionStrings(MStringArray& strings) const {
    strings.clear();
    // An item whose elements are not contiguous gives several names, so the array can be longer
    // than length().
    for (const Item& item : items_) {
        for (const std::string& name : wfhost::selectionStrings(item)) {
            strings.append(MString(name));
        }
    }
    return MS::kSuccess;
}
