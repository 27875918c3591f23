#pragma once

#include "nodes/solver/SolverClothEntry.h"

#include <maya/MDGContext.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>

#include <functional>

class wfSolver;

// One cloth that feeds the solver node and reads active at the context.
struct ActiveCloth {
    MObject node;
    // Null for a cloth that was not merged at the last build.
    const SolverClothEntry* entry;
    // The `inputCloth` element the cloth feeds: `currentState` and `fieldData` pair with it.
    unsigned logicalIndex;
};

// The node at the source end of the plug's incoming connection, or a null object.
MObject sourceNodeOf(const MPlug& destination);
// The named plug of another node; a null plug when the node has no such attribute.
MPlug namedPlug(const MObject& node, const char* name);

// Visits the cloths driving the connected `inputCloth` elements in physical order, skipping elements
// without a source and cloths whose "active" reads off at the context.
void forEachActiveCloth(const wfSolver& solver, const MDGContext& context,
                        const std::function<void(const ActiveCloth&)>& visit);
// As forEachActiveCloth, only for the cloths that hold an entry.
void forEachMergedCloth(
    const wfSolver& solver, const MDGContext& context,
    const std::function<void(const MObject& cloth, const SolverClothEntry& entry)>& visit);
