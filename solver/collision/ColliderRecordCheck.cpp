// The structural check of one collider record before it is merged into the collider set.
#include "solver/collision/ColliderRecordCheck.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

// Largest point, triangle or edge count of one record: its ids and the merged set's sizes times three
// stay ints.
constexpr std::size_t kMaxElements = INT_MAX / 6;

// The sign is tested before the cast, which would turn a negative id into a huge count. An empty
// list passes.
bool allWithin(const std::vector<int>& ids, std::size_t count) {
    return std::all_of(ids.begin(), ids.end(),
                       [count](int id) { return id >= 0 && static_cast<std::size_t>(id) < count; });
}

} // namespace

// Returns the first fault found, worded to follow "collider N" in the message of
// ColliderSet::build(). Array lengths are checked before ids, so the counts derived from them are
// whole.
std::optional<std::string> colliderRecordFault(const ColliderInput& record) {
    if (record.points.size() % 3 != 0) {
        return "has " + std::to_string(record.points.size()) + " point coordinates, not whole points";
    }
    if (!std::all_of(record.points.begin(), record.points.end(), [](double x) { return std::isfinite(x); })) {
        return std::string("has a point coordinate that is not a finite number");
    }
    if (record.triangles.size() % 3 != 0) {
        return "has " + std::to_string(record.triangles.size()) + " triangle point ids, not whole triangles";
    }
    if (record.edges.size() % 2 != 0 || record.edgeTriangles.size() != record.edges.size()) {
        return "has " + std::to_string(record.edges.size()) + " edge point ids and " +
               std::to_string(record.edgeTriangles.size()) + " edge triangle ids, not two of each per edge";
    }
    const std::size_t points = record.points.size() / 3;
    const std::size_t triangles = record.triangles.size() / 3;
    // Comes before the caller narrows these counts to int.
    if (points > kMaxElements || triangles > kMaxElements || record.edges.size() / 2 > kMaxElements) {
        return std::string("is too large");
    }
    if (!allWithin(record.triangles, points) || !allWithin(record.edges, points)) {
        return "names a point outside its " + std::to_string(points) + " points";
    }
    // Two ids per edge, so e / 2 is the edge's number: a fault at e = 6 names edge 3. In a record
    // without triangles no first id fits, so one with edges fails here.
    for (std::size_t e = 0; e < record.edgeTriangles.size(); e += 2) {
        const int first = record.edgeTriangles[e];
        const int second = record.edgeTriangles[e + 1];
        const bool firstFits = first >= 0 && static_cast<std::size_t>(first) < triangles;
        // Any negative second id passes, not just -1; the merge stores them all as -1.
        const bool secondFits = second < 0 || static_cast<std::size_t>(second) < triangles;
        if (!firstFits || !secondFits) {
            return "gives edge " + std::to_string(e / 2) + " a triangle outside its " +
                   std::to_string(triangles) + " triangles";
        }
    }
    return std::nullopt;
}
