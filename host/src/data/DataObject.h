#pragma once

#include <maya/MArgList.h>
#include <maya/MStatus.h>

#include "graph/Attribute.h"
#include "values/HostObject.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace wfhost {

// A value of data that a plug holds through an MObject. A scene file writes it as
// `-type "<sceneTypeName>"` followed by its ASCII form and reads it back from the tokens after the type.
class DataObject : public HostObject {
public:
    virtual std::string sceneTypeName() const = 0;
    // Whether a plug of this attribute may hold the value.
    virtual bool fits(const Attribute& attribute) const = 0;
    virtual MStatus writeASCII(std::ostream& out) = 0;
    // Reads `tokens` from `lastElement` on and leaves `lastElement` one past the last token it used.
    virtual MStatus readASCII(const MArgList& tokens, unsigned& lastElement) = 0;
};

// A new value of the data type that scene files call `sceneTypeName`, to be read into; null for a name
// no data type has.
std::shared_ptr<DataObject> makeData(const std::string& sceneTypeName);

} // namespace wfhost
