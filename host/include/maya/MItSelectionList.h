#pragma once

#include <maya/MFn.h>
#include <maya/MSelectionList.h>

// Walks a selection list's items in order, all of them or those whose node has a function set.
class MItSelectionList {
public:
    enum selItemType {
        kUnknownItem = -1,
        kDagSelectionItem,
        kAnimSelectionItem,
        kDNselectionItem,
        kPlugSelectionItem
    };

    explicit MItSelectionList(const MSelectionList& list, MFn::Type filter = MFn::kInvalid,
                              MStatus* status = nullptr);

    bool isDone(MStatus* status = nullptr) const;
    MStatus next();
    MStatus reset();
    MStatus getDependNode(MObject& node) const;
    MStatus getDagPath(MDagPath& path, MObject& component) const;
    MStatus getDagPath(MDagPath& path) const;
    bool hasComponents(MStatus* status = nullptr) const;
    selItemType itemType(MStatus* status = nullptr) const;

private:
    void skipFiltered();

    MSelectionList list_;
    MFn::Type filter_;
    unsigned position_ = 0;
};
