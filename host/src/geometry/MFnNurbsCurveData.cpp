/*
 * Attaches a function set to curve data, or to a newly made data object that can then serve as
 * owner for MFnNurbsCurve::create.
 */
#include <maya/MFnNurbsCurveData.h>

#include "geometry/GeometryObjects.h"
#include "values/StatusOut.h"

MFnNurbsCurveData::MFnNurbsCurveData(const MObject& data, MStatus* status) {
    wfhost::setStatus(status, setObject(data));
}

MObject MFnNurbsCurveData::create(MStatus* status) {
    object_ = MObject(std::make_shared<wfhost::CurveDataObject>());
    wfhost::setStatus(status, MS::kSuccess);
    return object_;
}
