#pragma once

#include <maya/MPxData.h>

#include <vector>

// A plug-in data type for scene-file tests: a list of numbers whose ASCII form is the count, then the
// numbers.
class Payload : public MPxData {
public:
    static constexpr unsigned kId = 0x7F010;
    static void* creator() { return new Payload(); }

    MStatus readASCII(const MArgList& args, unsigned& lastElement) override;
    MStatus writeASCII(std::ostream& out) override;
    void copy(const MPxData& source) override;
    MTypeId typeId() const override { return MTypeId(kId); }
    MString name() const override { return "testPayload"; }

    std::vector<double> values;
};
