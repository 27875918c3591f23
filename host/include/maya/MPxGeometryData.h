#pragma once

#include <maya/MIntArray.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MObjectArray.h>
#include <maya/MPxData.h>
#include <maya/MPxGeometryIterator.h>

// The base of a plug-in's geometry data type: data that also offers its points through an iterator.
class MPxGeometryData : public MPxData {
public:
    // A new iterator over the points (of the listed components when `useComponents` is set, else of the one
    // component); the caller owns it. The base has none.
    virtual MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component,
                                          bool useComponents);
    virtual MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component, bool useComponents,
                                          bool world) const;
    virtual bool updateCompleteVertexGroup(MObject& component) const;
    virtual bool deleteComponent(const MObjectArray& componentList);
    virtual bool deleteComponentsFromGroups(const MObjectArray& componentList, MIntArray& groupIds,
                                            MIntArray& groupComponentCounts);
    virtual bool smartCopy(const MPxGeometryData* source);
    virtual MStatus setMatrix(const MMatrix& matrix);
    virtual const MMatrix& matrix(MStatus* status = nullptr) const;

private:
    MMatrix matrix_;
};
