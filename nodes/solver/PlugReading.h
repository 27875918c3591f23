#pragma once

#include <maya/MDGContext.h>
#include <maya/MDoubleArray.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPoint.h>

#include <optional>

// Reads another node's plug by attribute name at a context: nothing when the node has no such attribute or
// the read fails, so that the caller drops what the value was for.
std::optional<bool> readBool(const MObject& node, const char* name, const MDGContext& context);
std::optional<int> readInt(const MObject& node, const char* name, const MDGContext& context);
std::optional<double> readDouble(const MObject& node, const char* name, const MDGContext& context);
// Three doubles (a numeric compound) as a point.
std::optional<MPoint> readPoint(const MObject& node, const char* name, const MDGContext& context);
std::optional<MIntArray> readIntArray(const MObject& node, const char* name, const MDGContext& context);
std::optional<MDoubleArray> readDoubleArray(const MObject& node, const char* name, const MDGContext& context);
