/*
 * Supplies the default iteration over a geometry's points: a counter that runs from 0 up to
 * maxPoints_. Point access is a stub here, reading a default point and ignoring writes, so a
 * subclass has to provide it.
 */
#include <maya/MPxGeometryIterator.h>

MPxGeometryIterator::MPxGeometryIterator(void* userGeometry, MObjectArray& components)
    : geometry_(userGeometry), components_(components) {}

MPxGeometryIterator::MPxGeometryIterator(void* userGeometry, MObject& component) : geometry_(userGeometry) {
    // A null component adds nothing, which leaves the list empty and makes component() return a
    // null object.
    if (!component.isNull()) {
        components_.append(component);
    }
}

MPxGeometryIterator::~MPxGeometryIterator() = default;

bool MPxGeometryIterator::isDone() const {
    return currentPoint_ >= maxPoints_;
}

MStatus MPxGeometryIterator::next() {
    // There is no upper check; isDone compares with >=, so stepping past the end still counts as
    // done.
    ++currentPoint_;
    return MS::kSuccess;
}

MStatus MPxGeometryIterator::reset() {
    currentPoint_ = 0;
    return MS::kSuccess;
}

MObject MPxGeometryIterator::component() {
    return components_.length() > 0 ? components_[0] : MObject();
}

bool MPxGeometryIterator::hasPoints() const {
    return true;
}

int MPxGeometryIterator::iteratorCount() const {
    return maxPoints_;
}

MPoint MPxGeometryIterator::point() const {
    return MPoint();
}

void MPxGeometryIterator::setPoint(const MPoint&) const {}

int MPxGeometryIterator::setPointGetNext(MPoint& point) {
    setPoint(point);
    // The index is read before advancing: at point 4 this writes point 4, returns 4 and leaves the
    // iterator at 5.
    const int current = index();
    next();
    return current;
}

int MPxGeometryIterator::index() const {
    return currentPoint_;
}

bool MPxGeometryIterator::hasNormals() const {
    return false;
}

int MPxGeometryIterator::indexUnsimplified() const {
    return index();
}
