#pragma once

#include <maya/MMatrix.h>
#include <maya/MPoint.h>

// An axis-aligned box; empty until the first point is added.
class MBoundingBox {
public:
    MBoundingBox() = default;
    MBoundingBox(const MPoint& corner1, const MPoint& corner2);

    void clear() { empty_ = true; }
    void expand(const MPoint& point);
    void expand(const MBoundingBox& other);
    // Replaces the box by the box around its eight corners after the transformation.
    void transformUsing(const MMatrix& matrix);
    bool contains(const MPoint& point) const;
    bool intersects(const MBoundingBox& other, double tolerance = 0.0) const;

    bool isEmpty() const { return empty_; }
    MPoint min() const { return min_; }
    MPoint max() const { return max_; }
    MPoint center() const;
    double width() const { return empty_ ? 0.0 : max_.x - min_.x; }
    double height() const { return empty_ ? 0.0 : max_.y - min_.y; }
    double depth() const { return empty_ ? 0.0 : max_.z - min_.z; }

private:
    bool empty_ = true;
    MPoint min_;
    MPoint max_;
};
