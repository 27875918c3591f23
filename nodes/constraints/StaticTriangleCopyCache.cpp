// Keeping a static triangle copy between bindings while its mesh stays the same.
#include "nodes/constraints/StaticTriangleCopyCache.h"

#include "nodes/constraints/StaticTriangleCopy.h"

#include <maya/MFnMesh.h>

#include <algorithm>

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
    if (readStatus && madeFrom(meshFn, space)) {
        if (status != nullptr) {
            *status = MS::kSuccess;
        }
        return copy_;
    }
    forget();
    MStatus copyStatus;
    const MObject copy = makeStaticTriangleCopy(mesh, space, &copyStatus);
    if (copyStatus && meshFn.getPoints(points_, space) &&
        meshFn.getVertices(polygonCounts_, polygonVertices_)) {
        copy_ = copy;
        space_ = space;
    } else {
        forget();
    }
    if (status != nullptr) {
        *status = copyStatus;
    }
    return copy;
}

bool StaticTriangleCopyCache::madeFrom(const MFnMesh& mesh, MSpace::Space space) const {
    if (copy_.isNull() || space != space_ || mesh.numVertices() != static_cast<int>(points_.length()) ||
        mesh.numPolygons() != static_cast<int>(polygonCounts_.length()) ||
        mesh.numFaceVertices() != static_cast<int>(polygonVertices_.length())) {
        return false;
    }
    MPointArray points;
    if (!mesh.getPoints(points, space) || !samePoints(points, points_)) {
        return false;
    }
    MIntArray counts;
    MIntArray vertices;
    return mesh.getVertices(counts, vertices) && sameInts(counts, polygonCounts_) &&
           sameInts(vertices, polygonVertices_);
}

void StaticTriangleCopyCache::forget() {
    copy_ = MObject::kNullObj;
    points_.clear();
    polygonCounts_.clear();
    polygonVertices_.clear();
}

} // namespace weftrix
