/*
 * Keeps the one active selection of the process and applies changes to it through MSelectionList's
 * merge. Reading or adjusting the list first drops items whose node has been deleted, so deletion
 * itself needn't update the selection.
 */
#include <maya/MGlobal.h>
#include <maya/MSelectionList.h>

#include "graph/Node.h"

namespace {

MSelectionList& active() {
    static MSelectionList list;
    return list;
}

void dropDeleted(MSelectionList& list) {
    // Goes from the end, because removing an item shifts the later ones down and a forward loop
    // would skip one.
    for (unsigned i = list.length(); i-- > 0;) {
        const auto* node = wfhost::objectAs<wfhost::Node>(list.items()[i].node);
        if (node == nullptr || !node->alive()) {
            list.remove(i);
        }
    }
}

} // namespace

MStatus MGlobal::getActiveSelectionList(MSelectionList& list, bool) {
    dropDeleted(active());
    list = active();
    return MS::kSuccess;
}

MStatus MGlobal::setActiveSelectionList(const MSelectionList& list, ListAdjustment adjustment) {
    dropDeleted(active());
    switch (adjustment) {
    case kReplaceList:
        active() = list;
        break;
    case kXORWithList:
        active().merge(list, MSelectionList::kXORWithList);
        break;
    case kRemoveFromList:
        active().merge(list, MSelectionList::kRemoveFromList);
        break;
    case kAddToHeadOfList: {
        // Merging the old list into the new one puts the new items in front without repeats: a, b,
        // c with c added at the head becomes c, a, b.
        MSelectionList head = list;
        head.merge(active());
        active() = head;
        break;
    }
    case kAddToList:
        active().merge(list);
        break;
    }
    return MS::kSuccess;
}

MStatus MGlobal::selectByName(const MString& name, ListAdjustment adjustment) {
    MSelectionList list;
    const MStatus status = list.add(name);
    // A name that matches nothing leaves the selection as it was, even with kReplaceList.
    return status ? setActiveSelectionList(list, adjustment) : status;
}

MStatus MGlobal::clearSelectionList() {
    active().clear();
    return MS::kSuccess;
}
