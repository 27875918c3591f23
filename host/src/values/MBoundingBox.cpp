/*
 * Grows an axis-aligned box point by point, with an empty flag that the first point clears; until
 * then the corners carry no meaning. Merging and transforming both feed the point version of
 * expand, which divides out w and widens each axis on its own.
 */
#include <maya/MBoundingBox.h>

#include <algorithm>

MBoundingBox::MBoundingBox(const MPoint& corner1, const MPoint& corner2) {
    expand(corner1);
    expand(corner2);
}

void MBoundingBox::expand(const MPoint& point) {
    MPoint p(point);
    p.cartesianize();
    if (empty_) {
        min_ = max_ = p;
        empty_ = false;
        return;
    }
    min_ = MPoint(std::min(min_.x, p.x), std::min(min_.y, p.y), std::min(min_.z, p.z));
    max_ = MPoint(std::max(max_.x, p.x), std::max(max_.y, p.y), std::max(max_.z, p.z));
}

void MBoundingBox::expand(const MBoundingBox& other) {
    if (!other.empty_) {
        expand(other.min_);
        expand(other.max_);
    }
}

// Boxes the eight moved corners again, so the result can be larger than the shape: a unit square
// turned 45 degrees about z becomes about 1.414 wide.
void MBoundingBox::transformUsing(const MMatrix& matrix) {
    if (empty_) {
        return;
    }
    // Copies are needed because the first expand below overwrites both corners.
    const MPoint low = min_;
    const MPoint high = max_;
    empty_ = true;
    // Bits 0, 1 and 2 pick the high x, y and z, so corner 5 is high x, low y, high z.
    for (unsigned corner = 0; corner < 8; ++corner) {
        const MPoint p((corner & 1) ? high.x : low.x, (corner & 2) ? high.y : low.y,
                       (corner & 4) ? high.z : low.z);
        expand(p * matrix);
    }
}

bool MBoundingBox::contains(const MPoint& point) const {
    return !empty_ && point.x >= min_.x && point.x <= max_.x && point.y >= min_.y && point.y <= max_.y &&
           point.z >= min_.z && point.z <= max_.z;
}

// Boxes that only touch count as meeting, even at zero tolerance; an empty box meets nothing.
bool MBoundingBox::intersects(const MBoundingBox& other, double tolerance) const {
    if (empty_ || other.empty_) {
        return false;
    }
    return min_.x <= other.max_.x + tolerance && other.min_.x <= max_.x + tolerance &&
           min_.y <= other.max_.y + tolerance && other.min_.y <= max_.y + tolerance &&
           min_.z <= other.max_.z + tolerance && other.min_.z <= max_.z + tolerance;
}

MPoint MBoundingBox::center() const {
    if (empty_) {
        return MPoint::origin;
    }
    return MPoint(0.5 * (min_.x + max_.x), 0.5 * (min_.y + max_.y), 0.5 * (min_.z + max_.z));
}
