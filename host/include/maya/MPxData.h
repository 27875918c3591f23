#pragma once

#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypeId.h>

#include <iosfwd>

class MArgList;

// The base of a plug-in's data type: values that travel through plugs and are written to scene files.
class MPxData {
public:
    enum Type { kData, kGeometryData, kLast };

    virtual ~MPxData() = default;
    virtual MStatus readASCII(const MArgList& args, unsigned& lastElement);
    virtual MStatus readBinary(std::istream& in, unsigned length);
    virtual MStatus writeASCII(std::ostream& out);
    virtual MStatus writeBinary(std::ostream& out);
    virtual void copy(const MPxData& source) = 0;
    virtual MTypeId typeId() const = 0;
    virtual MString name() const = 0;
};
