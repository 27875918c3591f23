#pragma once

#include <maya/MPxGeometryData.h>
#include <maya/MPxGeometryIterator.h>

#include <vector>

// A plug-in geometry data type for the host's tests: a tag and a list of points. Its readers trust their
// input the way plug-in readers commonly do (they check nothing), so that the host's own checks of
// truncated and damaged scene files are what the tests see.
class TestGeometryData : public MPxGeometryData {
public:
    static const MTypeId id;
    static void* creator() { return new TestGeometryData(); }

    MStatus readASCII(const MArgList& args, unsigned& lastElement) override;
    MStatus readBinary(std::istream& in, unsigned length) override;
    MStatus writeASCII(std::ostream& out) override;
    MStatus writeBinary(std::ostream& out) override;
    void copy(const MPxData& source) override;
    MTypeId typeId() const override { return id; }
    MString name() const override { return "testGeometry"; }
    MPxGeometryIterator* iterator(MObjectArray& componentList, MObject& component,
                                  bool useComponents) override;

    int tag = 0;
    std::vector<MPoint> points;
};

// Visits the data's points.
class TestGeometryIterator : public MPxGeometryIterator {
public:
    TestGeometryIterator(TestGeometryData& data, MObject& component);
    MStatus reset() override;
    MPoint point() const override;
    void setPoint(const MPoint& point) const override;

private:
    TestGeometryData& data_;
};
