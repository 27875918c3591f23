/*
 * Walks a selection list by index and passes over items whose node lacks the filter's function
 * set. The constructor, next() and reset() each end in skipFiltered(), so between calls the
 * position is at an accepted item or past the end, and the getters can use it directly.
 */
#include <maya/MItSelectionList.h>

#include "graph/Node.h"
#include "values/StatusOut.h"

using wfhost::setStatus;

MItSelectionList::MItSelectionList(const MSelectionList& list, MFn::Type filter, MStatus* status)
    : list_(list), filter_(filter) {
    skipFiltered();
    setStatus(status, MS::kSuccess);
}

// A filter of kInvalid accepts every item. The length test comes before the item access, which
// stops the search at the end of the list.
void MItSelectionList::skipFiltered() {
    while (filter_ != MFn::kInvalid && position_ < list_.length() &&
           !list_.items()[position_].node.hasFn(filter_)) {
        ++position_;
    }
}

bool MItSelectionList::isDone(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return position_ >= list_.length();
}

MStatus MItSelectionList::next() {
    ++position_;
    skipFiltered();
    return MS::kSuccess;
}

MStatus MItSelectionList::reset() {
    position_ = 0;
    skipFiltered();
    return MS::kSuccess;
}

MStatus MItSelectionList::getDependNode(MObject& node) const {
    // Past the end, the list's own index check makes this and the path getters fail.
    return list_.getDependNode(position_, node);
}

MStatus MItSelectionList::getDagPath(MDagPath& path, MObject& component) const {
    return list_.getDagPath(position_, path, component);
}

MStatus MItSelectionList::getDagPath(MDagPath& path) const {
    return list_.getDagPath(position_, path);
}

bool MItSelectionList::hasComponents(MStatus* status) const {
    setStatus(status, isDone() ? MS::kFailure : MS::kSuccess);
    // isDone() is tested again so that no item is read past the end; the answer is then false with
    // a failure status.
    return !isDone() && !list_.items()[position_].component.isNull();
}

MItSelectionList::selItemType MItSelectionList::itemType(MStatus* status) const {
    setStatus(status, isDone() ? MS::kFailure : MS::kSuccess);
    if (isDone()) {
        return kUnknownItem;
    }
    return list_.items()[position_].node.hasFn(MFn::kDagNode) ? kDagSelectionItem : kDNselectionItem;
}
