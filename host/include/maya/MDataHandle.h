/*
 * Reads and writes one slot of a block through typed accessors, carrying the block, slot and path
 * that locate it. It holds raw pointers and owns neither target, so copies refer to the same slot.
 * The set overloads forward to the typed setter that matches the argument, and child gives a
 * further handle for an attribute or plug.
 */
#pragma once

#include <maya/MAngle.h>
#include <maya/MDistance.h>
#include <maya/MMatrix.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>
#include <maya/MTypes.h>
#include <maya/MVector.h>

#include <wfhost/PlugPath.h>

namespace wfhost {
struct Block;
struct Slot;
} // namespace wfhost

// Access to one value of a data block. Valid while the compute that got it runs.
class MDataHandle {
public:
    MDataHandle() = default;
    MDataHandle(wfhost::Block* block, wfhost::Slot* slot, const wfhost::PlugPath& path)
        : block_(block), slot_(slot), path_(path) {}

    // True for a default-constructed handle, which has no slot.
    bool isNull() const { return slot_ == nullptr; }
    MObject attribute();

    bool asBool() const;
    char asChar() const;
    unsigned char asUChar() const;
    short asShort() const;
    int asInt() const;
    // Goes through asInt, so the result keeps to int's range even where long is wider.
    long asLong() const { return asInt(); }
    float asFloat() const;
    double asDouble() const;
    // A numeric compound's children as one value; writes through the reference are not kept.
    double2& asDouble2();
    double3& asDouble3();
    MVector asVector();
    MTime asTime() const;
    MDistance asDistance() const;
    MAngle asAngle() const;
    MString& asString();
    const MMatrix& asMatrix() const;
    MObject data();
    MObject asPluginData() { return data(); }

    void setBool(bool value);
    void setChar(char value);
    void setShort(short value);
    void setInt(int value);
    void setFloat(float value);
    void setDouble(double value);
    // The argument's type picks the overload: set(1) stores an int, set(1.0) a double, set(1.0f) a
    // float. Pass text as an MString, because a bare literal converts to bool ahead of a class
    // type.
    void set(bool value) { setBool(value); }
    void set(int value) { setInt(value); }
    void set(short value) { setShort(value); }
    void set(float value) { setFloat(value); }
    void set(double value) { setDouble(value); }
    void set(const MString& value) { setString(value); }
    void set(const MMatrix& value) { setMMatrix(value); }
    void set(const MTime& value) { setMTime(value); }
    void set(const MDistance& value) { setMDistance(value); }
    void set(const MAngle& value) { setMAngle(value); }
    MStatus set(const MObject& data);
    void set2Double(double first, double second);
    void set3Double(double first, double second, double third);
    void setString(const MString& value);
    void setMMatrix(const MMatrix& value);
    void setMTime(const MTime& value);
    void setMDistance(const MDistance& value);
    void setMAngle(const MAngle& value);
    MStatus setMObject(const MObject& data) { return set(data); }

    MDataHandle child(const MObject& attribute);
    // Writing "class MPlug" declares the type in place, so this header does not need to include
    // MPlug.h.
    MDataHandle child(const class MPlug& plug);
    void setClean();

private:
    wfhost::Block* block_ = nullptr;
    wfhost::Slot* slot_ = nullptr;
    wfhost::PlugPath path_;
};
