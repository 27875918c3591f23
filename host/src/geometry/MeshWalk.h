#pragma once

#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>

#include "geometry/MeshSource.h"

#include <vector>

namespace wfhost {

enum class MeshElement { Vertex, Edge, Polygon };

// What a mesh iterator walks: the mesh (read when the iterator is made) and the element indices, all of
// them or those of a component of the iterator's kind, in ascending order. Indices beyond the mesh are
// left out.
class MeshWalk {
public:
    MeshWalk() = default;
    MeshWalk(MeshSource source, MeshElement element, const MObject& component, MStatus* status);

    const MeshSource& source() const { return source_; }
    const PolyMesh& mesh() const { return *source_.mesh; }
    bool isDone() const { return position_ >= indices_.size(); }
    void next() { ++position_; }
    void reset() { position_ = 0; }
    int count() const { return static_cast<int>(indices_.size()); }
    // The current element's index in the mesh; -1 when the walk is done.
    int index() const { return isDone() ? -1 : indices_[position_]; }
    // Moves to an element of the walk; fails for one that the walk does not hold.
    MStatus setIndex(int index, int& previous);

private:
    MeshSource source_;
    std::vector<int> indices_;
    std::size_t position_ = 0;
};

// Builds the walk for a constructor of an iterator over an object or a path with a component.
MeshWalk walkOf(const MObject& meshOrData, MeshElement element, MStatus* status);
MeshWalk walkOf(const MDagPath& path, const MObject& component, MeshElement element, MStatus* status);

} // namespace wfhost
