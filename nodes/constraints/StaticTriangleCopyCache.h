#pragma once

#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MSpace.h>
#include <maya/MStatus.h>

class MFnMesh;

namespace weftrix {

// The last static triangle copy a node made, kept for its next binding. Making the copy and the host's
// closest-point structure over it costs far more than binding a thousand points to it, and a binding is
// often asked for again of a target that has not changed (the user's request, or arrays that do not fit).
// The copy is only reused for a target with the same polygons and the same points in the copy's space, so
// a moved vertex, a changed transform or other polygons of the same counts always make a new one.
class StaticTriangleCopyCache {
public:
    // The static triangle copy of `mesh` with its points in `space` (see makeStaticTriangleCopy): the kept
    // one when it was made from the same polygons and points, else a new one, which is kept. Fails as
    // makeStaticTriangleCopy fails, then keeping nothing.
    MObject copyOf(const MObject& mesh, MSpace::Space space, MStatus* status = nullptr);
    // The points of the kept copy, which are those of the mesh it was made from, in its space.
    const MPointArray& points() const { return points_; }

private:
    // Whether the mesh just read into the incoming arrays, in `space`, has the polygons and points of the
    // mesh the kept copy was made from.
    bool madeFromIncoming(MSpace::Space space) const;
    void forget();

    MObject copy_;
    MSpace::Space space_ = MSpace::kObject;
    MPointArray points_;
    MIntArray polygonCounts_;
    MIntArray polygonVertices_;
    // What each call reads of its mesh. Kept, like the arrays above, so that reading a target of the same
    // size allocates nothing, and swapped with them when a new copy is kept.
    MPointArray incomingPoints_;
    MIntArray incomingCounts_;
    MIntArray incomingVertices_;
};

} // namespace weftrix
