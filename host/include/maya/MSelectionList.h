#pragma once

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <vector>

// A list of selected items: nodes (by DAG path for DAG nodes), each with an optional component of mesh
// vertices, edges or polygons. Items keep the order they were added in.
class MSelectionList {
public:
    enum MergeStrategy { kMergeNormal, kXORWithList, kRemoveFromList };

    MStatus clear();
    bool isEmpty(MStatus* status = nullptr) const;
    unsigned length(MStatus* status = nullptr) const;

    // Adds what a name matches: a node name, a full ("|group1|meshShape1") or partial ("group1|meshShape1")
    // DAG path, with '*' matching any run of characters in the last name, and optionally a component of a
    // mesh (".vtx[3]", ".vtx[2:5]", ".e[1]", ".f[0]"; given on a transform, it goes to the transform's
    // shape). Items already in the list are merged with. Fails, changing nothing, when nothing matches.
    MStatus add(const MString& matchString, bool searchChildNamespacesToo = false);
    MStatus add(const MObject& object, bool mergeWithExisting = false);
    MStatus add(const MDagPath& path, const MObject& component = MObject::kNullObj,
                bool mergeWithExisting = false);
    MStatus remove(unsigned index);
    MStatus merge(const MSelectionList& other, MergeStrategy strategy = kMergeNormal);

    MStatus getDependNode(unsigned index, MObject& node) const;
    // Fails for an item that is not a DAG node.
    MStatus getDagPath(unsigned index, MDagPath& path, MObject& component) const;
    MStatus getDagPath(unsigned index, MDagPath& path) const;
    bool hasItem(const MObject& node, MStatus* status = nullptr) const;
    bool hasItem(const MDagPath& path, const MObject& component = MObject::kNullObj,
                 MStatus* status = nullptr) const;
    // The items as names: partial path names, with components as index ranges ("meshShape1.vtx[2:4]").
    MStatus getSelectionStrings(MStringArray& strings) const;

    struct Item {
        MObject node;
        MObject component;
    };
    const std::vector<Item>& items() const { return items_; }

private:
    void addItem(const Item& item, bool merge);

    std::vector<Item> items_;
};
