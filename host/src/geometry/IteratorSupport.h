/*
 * Gives mesh iterators their common behaviour on top of a MeshWalk, which supplies the mesh and
 * the current position. The function templates guard reads of the current element and turn the
 * outcome into a status. The macro defines an iterator's destructor and walking calls by
 * forwarding to its walk_ member; since these definitions are not inline, it belongs in one source
 * file per iterator class. In those calls, next() and reset() report success in every case, while
 * index() reports failure at the end but still returns the walk's index.
 */
#pragma once

#include "geometry/MeshWalk.h"
#include "values/StatusOut.h"

namespace wfhost {

// Runs `read` (mesh, element index) -> MStatus on the iterator's current element; fails when there is none.
template <typename Read> MStatus withCurrent(const MeshWalk& walk, const Read& read) {
    // The source is tested first, so a walk without a valid mesh is not asked for its position.
    // `read` runs only after both tests pass and can use its mesh and index without repeating
    // them.
    if (!walk.source().valid() || walk.isDone()) {
        return MS::kFailure;
    }
    return read(walk.mesh(), walk.index());
}

// A value of the current element, or `fallback` with a failure when there is none.
template <typename T, typename Read>
T valueOfCurrent(const MeshWalk& walk, MStatus* status, T fallback, const Read& read) {
    // The fallback survives when withCurrent fails, because the lambda that overwrites it is then
    // not run. `read` returns a bare value here and so cannot report a failure of its own; a read
    // that can fail should go through withCurrent directly.
    T value = fallback;
    setStatus(status, withCurrent(walk, [&](const PolyMesh& mesh, int index) {
                  value = read(mesh, index);
                  return MStatus(MS::kSuccess);
              }));
    return value;
}

// Fills a host int array from a row of a table.
template <typename Array> void copyRow(const IndexTable& table, int row, Array& out) {
    // The array's old contents are replaced, not appended to. Array needs a constructor taking a
    // pointer and an unsigned length, and the caller is expected to pass a row that the table has.
    out = Array(table.row(row), static_cast<unsigned>(table.rowSize(row)));
}

} // namespace wfhost

// The walking calls every mesh iterator shares.
#define WFHOST_MESH_ITERATOR_WALK(Iterator)                                                                  \
    Iterator::~Iterator() = default;                                                                         \
    bool Iterator::isDone(MStatus* status) const {                                                           \
        wfhost::setStatus(status, MS::kSuccess);                                                             \
        return walk_->isDone();                                                                              \
    }                                                                                                        \
    MStatus Iterator::next() {                                                                               \
        walk_->next();                                                                                       \
        return MS::kSuccess;                                                                                 \
    }                                                                                                        \
    MStatus Iterator::reset() {                                                                              \
        walk_->reset();                                                                                      \
        return MS::kSuccess;                                                                                 \
    }                                                                                                        \
    int Iterator::count(MStatus* status) const {                                                             \
        wfhost::setStatus(status, walk_->source().valid() ? MS::kSuccess : MS::kFailure);                    \
        return walk_->count();                                                                               \
    }                                                                                                        \
    int Iterator::index(MStatus* status) const {                                                             \
        wfhost::setStatus(status, walk_->isDone() ? MS::kFailure : MS::kSuccess);                            \
        return walk_->index();                                                                               \
    }                                                                                                        \
    MStatus Iterator::setIndex(int index, int& previousIndex) {                                              \
        return walk_->setIndex(index, previousIndex);                                                        \
    }
