// Keeping a static triangle copy between bindings while its mesh stays the same.
#include "nodes/constraints/StaticTriangleCopyCache.h"

#include "nodes/constraints/StaticTriangleCopy.h"

#include <maya/MFnMesh.h>

#include <algorithm>
#include <utility>

namespace weftrix {
namespace {

// Exact comparison: a point that is not a number never matches, so such a mesh is always copied anew.
bool samePoints(const MPointArray& a, const MPointArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MPoint& p, const MPoint& q) {
        return p.x == q.x && p.y == q.y && p.z == q.z && p.w == q.w;
    });
}

bool sameInts(const MIntArray& a, const MIntArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

} // namespace

MObject StaticTriangleCopyCache::copyOf(const MObject& mesh, MSpace::Space space, MStatus* status) {
    MStatus readStatus;
    const MFnMesh meshFn(mesh, &readStatus);
    const bool read = readStatus && meshFn.getPoints(incomingPoints_, space) &&
                      meshFn.getVertices(incomingCounts_, incomingVertices_);
    if (read && madeFromIncoming(space)) {
        if (status != nullptr) {
            *status = MS::kSuccess;
        }
        return copy_;
    }
    forget();
    MStatus copyStatus = MS::kFailure;
    const MObject copy =
        read ? makeStaticTriangleCopy(meshFn, incomingPoints_, &copyStatus) : MObject::kNullObj;
    if (copyStatus) {
        copy_ = copy;
        space_ = space;
        std::swap(points_, incomingPoints_);
        std::swap(polygonCounts_, incomingCounts_);
        std::swap(polygonVertices_, incomingVertices_);
    }
    if (status != nullptr) {
        *status = copyStatus;
    }
    return copy;
}

bool StaticTriangleCopyCache::madeFromIncoming(MSpace::Space space) const {
    // The counts are compared before the points, and the points before the polygons.
    return !copy_.isNull() && space == space_ && sameInts(incomingCounts_, polygonCounts_) &&
           samePoints(incomingPoints_, points_) && sameInts(incomingVertices_, polygonVertices_);
}

void StaticTriangleCopyCache::forget() {
    copy_ = MObject::kNullObj;
    points_.clear();
    polygonCounts_.clear();
    polygonVertices_.clear();
}

} // namespace weftrix
