// The responses to continuous hits: collider hits add to the solid sums of the cloth vertices, under the
// collider priorities; cloth-cloth hits leave their corrections in the record of the element whose thread
// found them, for the pass to gather.
#include "solver/collision/CollisionHandler.h"

#include "solver/collision/ColliderSet.h"
#include "solver/collision/CollisionResponse.h"

namespace {

// The separation an early collider response adds, as a share of the contact distance.
constexpr double kSeparationShare = 0.1;

Vector3 weighted(const double* w, const Vector3& a, const Vector3& b) {
    return w[0] * a + w[1] * b;
}

Vector3 weighted(const double* w, const Vector3& a, const Vector3& b, const Vector3& c) {
    return w[0] * a + w[1] * b + w[2] * c;
}

void addTo(double* sum, const Vector3& v) {
    sum[0] += v.x;
    sum[1] += v.y;
    sum[2] += v.z;
}

} // namespace

// Keeps, for each vertex, only the corrections of the highest priority met so far; equal
// priorities add up. On a vertex whose maximum starts below 1, corrections of priority 1, 2 and 1
// in turn leave only the second in the sum, with a count of 1.
void CollisionHandler::addSolidCorrection(int v, double priority, const Vector3& correction) {
    if (priority < vertexPriorityMax[v]) {
        return;
    }
    double* sum = &solidSums[3 * v];
    if (priority > vertexPriorityMax[v]) {
        // Corrections from collider features of lower priority gathered so far in this pass are dropped.
        sum[0] = sum[1] = sum[2] = 0.0;
        // The count is cleared together with the sum, so that both describe the same set of
        // corrections.
        solidCounts[v] = 0;
        vertexPriorityMax[v] = priority;
    }
    addTo(sum, correction);
    ++solidCounts[v];
    markCorrected(v);
}

// The hit's weights lie on the collider triangle. The cloth side is the single vertex with weight
// 1, hence the 1.0 given as the sum of squares. A collider that is not approaching leaves the sums
// untouched and gives false.
bool CollisionHandler::impulseVertexColliderTriangle(int c, int v, const ContinuousContact& hit) {
    const double* d = displacement.data();
    const ColliderSet& set = *colliders;
    const int* corner = &set.triangles[3 * c];
    const Vector3 r = weighted(hit.weights, set.displacement(corner[0]), set.displacement(corner[1]),
                               set.displacement(corner[2])) -
                      Vector3::at(d, v);
    const ColliderCorrection correction =
        colliderCorrection(normalPart(hit.normal, r), set.triangleNormal(c), hit.time, lateResponse != 0,
                           kSeparationShare * contactDistance, 1.0);
    if (!correction.approaching) {
        return false;
    }
    addSolidCorrection(v, set.trianglePriority(c), correction.forWeight(1.0));
    return true;
}

bool CollisionHandler::impulseEdgeColliderEdge(int e, int u, const ContinuousContact& hit) {
    const double* d = displacement.data();
    const ColliderSet& set = *colliders;
    const int* end = &edges[2 * e];
    const int* colliderEnd = &set.edges[2 * u];
    const double* s = hit.weights;
    // Collider minus cloth: r points the way the cloth must move to follow the collider.
    const Vector3 r =
        weighted(hit.partnerWeights, set.displacement(colliderEnd[0]), set.displacement(colliderEnd[1])) -
        weighted(s, Vector3::at(d, end[0]), Vector3::at(d, end[1]));
    // Dividing by the sum of squares makes the contact point, not each end, move by k g. With s =
    // (0.25, 0.75) the sum is 0.625, the ends get 0.4 k g and 1.2 k g, and the point moves by 0.25
    // * 0.4 + 0.75 * 1.2 = 1 times k g, before the separation.
    const ColliderCorrection correction =
        colliderCorrection(normalPart(hit.normal, r), set.edgeNormal(u), hit.time, lateResponse != 0,
                           kSeparationShare * contactDistance, s[0] * s[0] + s[1] * s[1]);
    if (!correction.approaching) {
        return false;
    }
    const double priority = set.edgePriority(u);
    for (int k = 0; k < 2; ++k) {
        // Each end is held to its own priority maximum, so one may take the correction while the
        // other drops it; the result is true either way.
        addSolidCorrection(end[k], priority, correction.forWeight(s[k]));
    }
    return true;
}

bool CollisionHandler::impulseColliderVertexTriangle(int t, int c, const ContinuousContact& hit) {
    const double* d = displacement.data();
    const ColliderSet& set = *colliders;
    const int* corner = &triangles[3 * t];
    const double* w = hit.weights;
    // Here the weights lie on the cloth triangle and the collider vertex counts whole.
    const Vector3 r = set.displacement(c) - weighted(w, Vector3::at(d, corner[0]), Vector3::at(d, corner[1]),
                                                     Vector3::at(d, corner[2]));
    const ColliderCorrection correction =
        colliderCorrection(normalPart(hit.normal, r), set.vertexNormal(c), hit.time, lateResponse != 0,
                           kSeparationShare * contactDistance, w[0] * w[0] + w[1] * w[1] + w[2] * w[2]);
    if (!correction.approaching) {
        return false;
    }
    const double priority = set.vertexPriority(c);
    for (int k = 0; k < 3; ++k) {
        addSolidCorrection(corner[k], priority, correction.forWeight(w[k]));
    }
    return true;
}

void CollisionHandler::impulseSelfVertexTriangle(int t, int v, const ContinuousContact& hit) {
    const double* d = displacement.data();
    const int* corner = &triangles[3 * t];
    const double* w = hit.weights;
    const Vector3 r =
        weighted(w, Vector3::at(d, corner[0]), Vector3::at(d, corner[1]), Vector3::at(d, corner[2])) -
        Vector3::at(d, v);
    // The time of the hit plays no part. With weights of 1/3 each the share is 0.75 g: the vertex
    // moves by 0.75 g, every corner by -0.25 g, and r loses exactly g.
    const Vector3 share = vertexTriangleShare(hit.weights) * normalPart(hit.normal, r);
    TriangleImpulseRecord& record = triangleImpulses[t];
    for (int k = 0; k < 3; ++k) {
        addTo(record.corrections[k], -w[k] * share);
    }
    // The vertex can be hit by other triangles too, so its part is listed with its index instead
    // of being summed here.
    vertex_response response;
    response.vertex = v;
    addTo(response.correction, share);
    record.hits.append(response);
}

void CollisionHandler::impulseSelfEdgeEdge(int e, int f, const ContinuousContact& hit) {
    const double* d = displacement.data();
    const int* end = &edges[2 * e];
    const int* other = &edges[2 * f];
    const double* a = hit.weights;
    const double* b = hit.partnerWeights;
    const Vector3 r = weighted(a, Vector3::at(d, end[0]), Vector3::at(d, end[1])) -
                      weighted(b, Vector3::at(d, other[0]), Vector3::at(d, other[1]));
    // For two hits at mid-edge the squares add up to 1 and the share is g: the ends of e move by
    // -0.5 g, those of f by 0.5 g.
    const Vector3 share = edgeEdgeShare(hit.weights, hit.partnerWeights) * normalPart(hit.normal, r);
    EdgeImpulseRecord& record = edgeImpulses[e];
    edge_response response;
    response.edge = f;
    for (int k = 0; k < 2; ++k) {
        addTo(record.corrections[k], -a[k] * share);
        addTo(response.correction[k], b[k] * share);
    }
    record.hits.append(response);
}
