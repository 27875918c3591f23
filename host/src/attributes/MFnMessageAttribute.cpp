#include <maya/MFnMessageAttribute.h>

#include "attributes/NewAttribute.h"
#include "values/StatusOut.h"

MObject MFnMessageAttribute::create(const MString& longName, const MString& shortName, MStatus* status) {
    auto attribute = wfhost::newAttribute(longName, shortName, wfhost::AttributeKind::Message);
    if (!attribute) {
        return refuse(status);
    }
    // A message carries nothing worth saving; its connections are saved instead.
    attribute->flags.storable = false;
    wfhost::setStatus(status, MS::kSuccess);
    return adopt(attribute);
}
