#pragma once

#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>

// The base of a plug-in's iterator over the points of its geometry data. It counts from the current point
// up to the maximum point count; a plug-in sets both in its reset.
class MPxGeometryIterator {
public:
    MPxGeometryIterator(void* userGeometry, MObjectArray& components);
    MPxGeometryIterator(void* userGeometry, MObject& component);
    MPxGeometryIterator(const MPxGeometryIterator&) = delete;
    MPxGeometryIterator& operator=(const MPxGeometryIterator&) = delete;
    virtual ~MPxGeometryIterator();

    virtual bool isDone() const;
    virtual MStatus next();
    virtual MStatus reset();
    virtual MObject component();
    virtual bool hasPoints() const;
    virtual int iteratorCount() const;
    virtual MPoint point() const;
    virtual void setPoint(const MPoint& point) const;
    virtual int setPointGetNext(MPoint& point);
    virtual int index() const;
    virtual bool hasNormals() const;
    virtual int indexUnsimplified() const;

    int currentPoint() const { return currentPoint_; }
    void setCurrentPoint(int index) { currentPoint_ = index; }
    int maxPoints() const { return maxPoints_; }
    void setMaxPoints(int count) { maxPoints_ = count; }
    void* geometry() const { return geometry_; }

private:
    void* geometry_;
    MObjectArray components_;
    int currentPoint_ = 0;
    int maxPoints_ = 0;
};
