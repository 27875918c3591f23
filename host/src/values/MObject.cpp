/*
 * Answers what kind of host object a handle refers to, as an enum value, as text or as a yes-or-no
 * test. The handle may hold no object, so each query copes with null before it asks the object.
 * The text comes from a table indexed by the enum value, and the basic type test for host objects
 * sits at the end.
 */
#include <maya/MObject.h>

#include "values/HostObject.h"

const MObject MObject::kNullObj;

// A handle without an object reports kInvalid, so callers can ask for the type without a null
// check first.
MFn::Type MObject::apiType() const {
    return object_ ? object_->apiType() : MFn::kInvalid;
}

// A null handle supports nothing, not even kBase.
bool MObject::hasFn(MFn::Type type) const {
    return object_ && object_->hasFn(type);
}

// Returns a pointer to a string literal, which stays valid for the whole run and must not be
// freed.
const char* MObject::apiTypeStr() const {
    // The enum value is the index, so the names must stand in the same order as the MFn::Type
    // values. A new kind needs its name at the matching position, not just anywhere in the list.
    static const char* const names[] = {"kInvalid",
                                        "kBase",
                                        "kNamedObject",
                                        "kDependencyNode",
                                        "kDagNode",
                                        "kTransform",
                                        "kTime",
                                        "kAnimCurve",
                                        "kAnimCurveTimeToDistance",
                                        "kAnimCurveTimeToAngular",
                                        "kAnimCurveTimeToUnitless",
                                        "kPluginDependNode",
                                        "kPluginLocatorNode",
                                        "kPluginShape",
                                        "kPluginManipContainer",
                                        "kAttribute",
                                        "kNumericAttribute",
                                        "kTypedAttribute",
                                        "kUnitAttribute",
                                        "kEnumAttribute",
                                        "kMessageAttribute",
                                        "kCompoundAttribute",
                                        "kMatrixAttribute",
                                        "kData",
                                        "kStringData",
                                        "kMatrixData",
                                        "kNumericData",
                                        "kIntArrayData",
                                        "kDoubleArrayData",
                                        "kVectorArrayData",
                                        "kPointArrayData",
                                        "kStringArrayData",
                                        "kPluginData",
                                        "kPluginGeometryData",
                                        "kMeshData",
                                        "kNurbsCurveData",
                                        "kMesh",
                                        "kNurbsCurve",
                                        "kComponent",
                                        "kPlugin",
                                        "kSingleIndexedComponent",
                                        "kMeshVertComponent",
                                        "kMeshEdgeComponent",
                                        "kMeshPolygonComponent",
                                        "kGeometryData",
                                        "kManipulator3D",
                                        "kDirectionManip",
                                        "kMeshPassThrough",
                                        "kPolyPlane",
                                        "kPolySphere",
                                        "kPolyCone"};
    // This checks the number of names, not their order.
    static_assert(sizeof(names) / sizeof(names[0]) == MFn::kLast, "a name for every kind");
    const MFn::Type type = apiType();
    // A value of kLast or above has no entry, so it gets a fixed name instead of a read past the
    // end of the table.
    return type < MFn::kLast ? names[type] : "kLast";
}

namespace wfhost {

// Matches kBase and the exact kind, with no knowledge of the kinds between them. By this test an
// object of kind kMesh answers true for kBase and kMesh but false for kNamedObject.
bool HostObject::hasFn(MFn::Type type) const {
    return type == MFn::kBase || type == apiType();
}

} // namespace wfhost
