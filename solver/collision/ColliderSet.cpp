// The merged collider mesh: building it from the collider records and moving it frame by frame.
#include "solver/collision/ColliderSet.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "solver/collision/ColliderRecordCheck.h"

namespace {

// What a point takes from a map that ends before it.
constexpr std::uint8_t kNeutralCollide = 1;
constexpr double kNeutralFriction = 1.0;
constexpr double kNeutralPriorityMap = 0.0;
constexpr int kNeutralRegion = 0;

int pointCountOf(const ColliderInput& record) {
    return static_cast<int>(record.points.size() / 3);
}

} // namespace

// Resets everything except which of the two point buffers is current and which is previous, so a
// rebuild in mid-run fills the buffer that already has the current role.
void ColliderSet::clear() {
    const int previous = previousIndex;
    const int current = currentIndex;
    *this = ColliderSet{};
    previousIndex = previous;
    currentIndex = current;
}

// Works in two passes: the first checks each record and lays out its span, the second copies the
// geometry with ids shifted into the merged arrays. A faulty record keeps its span and its entry
// but adds no points, triangles or edges.
void ColliderSet::build(const std::vector<ColliderInput>& list) {
    clear();
    std::vector<bool> usable(list.size(), true);
    spans_.resize(list.size());
    int points = 0;
    int triangleTotal = 0;
    int edgeTotal = 0;
    for (std::size_t c = 0; c < list.size(); ++c) {
        const ColliderInput& record = list[c];
        // Recorded even for a faulty record, because fitsLastBuild() compares the length of every
        // later record with it.
        spans_[c].sourcePointValues = record.points.size();
        // Offsets are the totals so far. After a record of 4 points and 2 triangles the next one
        // starts at point 4 and triangle 2, so its point id 1 becomes 5 and its triangle 0 becomes
        // 2.
        spans_[c].pointOffset = points;
        spans_[c].triangleOffset = triangleTotal;
        if (const std::optional<std::string> fault = colliderRecordFault(record)) {
            std::cerr << "Weftrix : collider " << c << " " << *fault << "; it takes part in no collision\n";
            usable[c] = false;
            continue;
        }
        spans_[c].pointCount = pointCountOf(record);
        points += spans_[c].pointCount;
        triangleTotal += static_cast<int>(record.triangles.size() / 3);
        edgeTotal += static_cast<int>(record.edges.size() / 2);
    }
    copyEntries(list);
    if (points == 0 || triangleTotal == 0 || edgeTotal == 0) {
        // Nothing to collide with; the entries stay so that collider indices keep their meaning.
        spans_.assign(list.size(), ColliderSpan{});
        for (std::size_t c = 0; c < list.size(); ++c) {
            // The spans are now empty, but the lengths must survive so that a later list can still
            // be matched against this build.
            spans_[c].sourcePointValues = list[c].points.size();
        }
        return;
    }
    vertexCount = points;
    triangleCount = triangleTotal;
    edgeCount = edgeTotal;
    const std::size_t V = static_cast<std::size_t>(vertexCount);
    const std::size_t T = static_cast<std::size_t>(triangleCount);
    const std::size_t E = static_cast<std::size_t>(edgeCount);
    for (std::vector<double>& buffer : pointBuffers) {
        buffer.assign(3 * V, 0.0);
    }
    vertexCollider.assign(V, 0);
    triangleCollider.assign(T, 0);
    edgeCollider.assign(E, 0);
    triangles.assign(3 * T, 0);
    edges.assign(2 * E, 0);
    edgeTriangles.assign(2 * E, -1);

    // These run on across records and must follow the order of the first pass, so that each
    // record's triangles land at its triangleOffset.
    int t = 0;
    int e = 0;
    for (std::size_t c = 0; c < list.size(); ++c) {
        if (!usable[c]) {
            // A faulty record was not counted in the totals: copying it would overrun the arrays,
            // and its ids may be out of range.
            continue;
        }
        const ColliderInput& record = list[c];
        const ColliderSpan& span = spans_[c];
        const int collider = static_cast<int>(c);
        std::fill_n(vertexCollider.begin() + span.pointOffset, span.pointCount, collider);
        for (std::size_t k = 0; k < record.triangles.size(); k += 3, ++t) {
            for (int corner = 0; corner < 3; ++corner) {
                triangles[3 * t + corner] = record.triangles[k + corner] + span.pointOffset;
            }
            triangleCollider[t] = collider;
        }
        for (std::size_t k = 0; k < record.edges.size(); k += 2, ++e) {
            for (int end = 0; end < 2; ++end) {
                edges[2 * e + end] = record.edges[k + end] + span.pointOffset;
                const int triangle = record.edgeTriangles[k + end];
                // A missing second triangle must stay negative; shifting it as well could turn -1
                // into a valid triangle of an earlier collider.
                edgeTriangles[2 * e + end] = triangle < 0 ? -1 : triangle + span.triangleOffset;
            }
            edgeCollider[e] = collider;
        }
    }
    copyPoints(list, pointBuffers[currentIndex].data());
    // Both buffers and both frame ends start out equal, so the colliders are at rest: the
    // displacements can be set to zero directly.
    pointBuffers[previousIndex] = pointBuffers[currentIndex];
    frameStartPositions = pointBuffers[currentIndex];
    frameEndPositions = pointBuffers[currentIndex];
    pointDisplacements.assign(3 * V, 0.0);
    copyPointValues(list);
    computeNormals();
}

// Checks the whole list before the callers copy anything, so a refused list leaves the set
// unchanged. The operation text only words the message.
bool ColliderSet::fitsLastBuild(const std::vector<ColliderInput>& list, const char* operation) const {
    if (list.size() != spans_.size()) {
        std::cerr << "Weftrix : " << operation << " with " << list.size() << " colliders, built with "
                  << spans_.size() << "; the colliders stay as they are\n";
        return false;
    }
    for (std::size_t c = 0; c < list.size(); ++c) {
        const std::vector<double>& points = list[c].points;
        if (points.size() != spans_[c].sourcePointValues) {
            std::cerr << "Weftrix : " << operation << " gives collider " << c << " " << points.size() / 3
                      << " points, built with " << spans_[c].sourcePointValues / 3
                      << "; the colliders stay as they are\n";
            return false;
        }
        // Colliders with an empty span are exempt, since none of their coordinates are ever
        // copied; a record rejected at build for a non-finite number thus does not block later
        // updates.
        if (spans_[c].pointCount > 0 &&
            !std::all_of(points.begin(), points.end(), [](double x) { return std::isfinite(x); })) {
            std::cerr << "Weftrix : " << operation << " gives collider " << c
                      << " a point coordinate that is not a finite number; the colliders stay as they are\n";
            return false;
        }
    }
    return true;
}

// Needs a list that fits the spans, and room for 3 * vertexCount values in the target. An empty
// span copies nothing.
void ColliderSet::copyPoints(const std::vector<ColliderInput>& list, double* target) const {
    for (std::size_t c = 0; c < list.size(); ++c) {
        const ColliderSpan& span = spans_[c];
        std::copy_n(list[c].points.begin(), 3 * span.pointCount, target + 3 * span.pointOffset);
    }
}

// Fills all per-point values with neutral ones, then overlays each record's maps. A friction map
// of 3 values on 5 points leaves the last two at 1.0.
void ColliderSet::copyPointValues(const std::vector<ColliderInput>& list) {
    const std::size_t V = static_cast<std::size_t>(vertexCount);
    collideFlags.assign(V, kNeutralCollide);
    frictionValues.assign(V, kNeutralFriction);
    priorityValues.assign(V, 0.0);
    regionIds.assign(V, kNeutralRegion);
    for (std::size_t c = 0; c < list.size(); ++c) {
        const ColliderInput& record = list[c];
        const ColliderSpan& span = spans_[c];
        const auto fill = [&span](const auto& source, auto& target, auto convert) {
            // Caps an overlong map at the collider's own points, so that it cannot spill into the
            // next collider's.
            const std::size_t count = std::min(source.size(), static_cast<std::size_t>(span.pointCount));
            for (std::size_t k = 0; k < count; ++k) {
                target[span.pointOffset + k] = convert(source[k]);
            }
        };
        fill(record.collide, collideFlags, [](std::uint8_t flag) { return std::uint8_t{flag != 0}; });
        fill(record.frictionMap, frictionValues, [](double value) { return value; });
        // Must precede the map, which overwrites only the points it covers: priority 2 with the
        // map {0.5} on 3 points gives 2.5, 2, 2.
        std::fill_n(priorityValues.begin() + span.pointOffset, span.pointCount,
                    record.priority + kNeutralPriorityMap);
        fill(record.priorityMap, priorityValues, [&record](double value) { return record.priority + value; });
        fill(record.collisionRegionMap, regionIds, [](int region) { return region; });
    }
}

void ColliderSet::copyEntries(const std::vector<ColliderInput>& list) {
    entries.clear();
    for (const ColliderInput& record : list) {
        entries.push_back({record.friction, record.priority, record.active});
    }
}

// Moves the current points straight to the list's positions. The previous buffer is left alone, so
// the displacements become the way from there.
bool ColliderSet::update(const std::vector<ColliderInput>& list) {
    if (!fitsLastBuild(list, "updating the colliders")) {
        return false;
    }
    // Done before the early return, so friction, priority and the active flag are also refreshed
    // in a set without geometry.
    copyEntries(list);
    if (vertexCount == 0) {
        return true;
    }
    copyPoints(list, pointBuffers[currentIndex].data());
    refreshDisplacements();
    computeNormals();
    // Map lengths may differ from the last build, as the fit check looks only at points; hence the
    // full refill.
    copyPointValues(list);
    return true;
}

// Sets the target of the frame without moving the current points, which follow in interpolate().
// The per-point maps are not read here, only the entries.
bool ColliderSet::setEndPositions(const std::vector<ColliderInput>& list) {
    if (!fitsLastBuild(list, "setting the colliders' end positions")) {
        return false;
    }
    copyEntries(list);
    if (vertexCount == 0) {
        return true;
    }
    copyPoints(list, frameEndPositions.data());
    // The frame starts from the previous buffer, which after swapBuffers() holds the points that
    // were current until then.
    frameStartPositions = pointBuffers[previousIndex];
    return true;
}

// Places the current points at fraction x of the frame: from 2 to 4 at x = 0.25 gives 0.75 * 2 +
// 0.25 * 4 = 2.5. Displacements are still measured from the previous buffer, not from the frame's
// start.
void ColliderSet::interpolate(double x) {
    if (vertexCount == 0) {
        return;
    }
    std::vector<double>& current = pointBuffers[currentIndex];
    if (x == 1.0) {
        current = frameEndPositions;
    } else if (x == 0.0) {
        current = frameStartPositions;
    } else {
        for (std::size_t k = 0; k < current.size(); ++k) {
            current[k] = (1.0 - x) * frameStartPositions[k] + x * frameEndPositions[k];
        }
    }
    refreshDisplacements();
    computeNormals();
}

// Swaps roles without copying: the new current buffer holds older points until update() or
// interpolate() writes it, and the displacements stay as they were until then.
void ColliderSet::swapBuffers() {
    previousIndex = currentIndex;
    currentIndex = (currentIndex + 1) % 2;
}

// Call after the current buffer is written and before the next swap.
void ColliderSet::refreshDisplacements() {
    const std::vector<double>& current = pointBuffers[currentIndex];
    const std::vector<double>& previous = pointBuffers[previousIndex];
    for (std::size_t k = 0; k < current.size(); ++k) {
        pointDisplacements[k] = current[k] - previous[k];
    }
}
