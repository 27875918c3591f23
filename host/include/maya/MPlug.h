/*
 * Names one attribute slot on a node and offers navigation, connection queries, reads and writes
 * for it. A plug holds just a shared node pointer and a path, so copies refer to the same slot and
 * carry no value of their own. Navigation calls such as child, parent and elementByLogicalIndex
 * are const and return new plugs. Queries report through an optional trailing status pointer,
 * while getValue and setValue return the status.
 */
#pragma once

#include <maya/MAngle.h>
#include <maya/MDGContext.h>
#include <maya/MDistance.h>
#include <maya/MObject.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTime.h>

#include <wfhost/PlugPath.h>

#include <memory>

// MPlugArray.h includes this header and holds plugs by value, so the class is only declared here;
// callers of connectedTo include its header themselves.
class MPlugArray;
class MIntArray;

namespace wfhost {
class Node;
}

// A plug: one attribute of one node, with logical indices for the arrays above it. Reading a plug evaluates
// it at the normal context or at a context at another time; setting it stores the value in the normal
// block and dirties what depends on it, without computing anything.
class MPlug {
public:
    // A null plug: hostNode() returns null until another plug is assigned to it.
    MPlug() = default;
    MPlug(const MObject& node, const MObject& attribute);
    MPlug(std::shared_ptr<wfhost::Node> node, const wfhost::PlugPath& path);

    bool isNull(MStatus* status = nullptr) const;
    MObject node(MStatus* status = nullptr) const;
    MObject attribute(MStatus* status = nullptr) const;
    // "node.attribute[2].child" with long names.
    MString name(MStatus* status = nullptr) const;
    MString partialName(bool includeNodeName = false, bool includeNonMandatoryIndices = false,
                        bool includeInstancedIndices = false, bool useAlias = false,
                        bool useFullAttributePath = false, bool useLongNames = false,
                        MStatus* status = nullptr) const;

    bool isArray(MStatus* status = nullptr) const;
    bool isElement(MStatus* status = nullptr) const;
    bool isCompound(MStatus* status = nullptr) const;
    bool isChild(MStatus* status = nullptr) const;
    unsigned logicalIndex(MStatus* status = nullptr) const;
    // The element at a logical index, created when it does not exist yet.
    MPlug elementByLogicalIndex(unsigned logicalIndex, MStatus* status = nullptr) const;
    // Elements in ascending logical order.
    MPlug elementByPhysicalIndex(unsigned physicalIndex, MStatus* status = nullptr) const;
    // Counts elements, not the index range: elements at logical 2, 5 and 9 give 3, and physical
    // index 1 is the one at logical 5.
    unsigned numElements(MStatus* status = nullptr) const;
    unsigned evaluateNumElements(MStatus* status = nullptr) const;
    // Gives indices to pass to elementByLogicalIndex when nothing must be created; with elements
    // 2, 5 and 9, looping from 0 to 9 instead would add seven.
    int getExistingArrayAttributeIndices(MIntArray& indices, MStatus* status = nullptr) const;
    // Elements with a connection on them or below them, in ascending logical order.
    unsigned numConnectedElements(MStatus* status = nullptr) const;
    // Indexes the connected elements alone, unlike elementByPhysicalIndex: if just 5 and 9 of
    // elements 2, 5 and 9 are connected, index 0 is logical 5 here and logical 2 there.
    MPlug connectionByPhysicalIndex(unsigned physicalIndex, MStatus* status = nullptr) const;
    unsigned numChildren(MStatus* status = nullptr) const;
    MPlug child(unsigned index, MStatus* status = nullptr) const;
    MPlug child(const MObject& attribute, MStatus* status = nullptr) const;
    MPlug parent(MStatus* status = nullptr) const;
    MPlug array(MStatus* status = nullptr) const;

    bool isConnected(MStatus* status = nullptr) const;
    bool isDestination(MStatus* status = nullptr) const;
    bool isSource(MStatus* status = nullptr) const;
    // asDst: the plug's source; asSrc: its destinations in the order the connections were made.
    bool connectedTo(MPlugArray& plugs, bool asDst, bool asSrc, MStatus* status = nullptr) const;

    // The variable's exact type picks the overload, since a non-const reference takes no
    // conversion; an unsigned variable does not compile.
    MStatus getValue(bool& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(int& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(short& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(float& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(double& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MString& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MObject& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MTime& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MDistance& value, const MDGContext& context = MDGContext::fsNormal) const;
    MStatus getValue(MAngle& value, const MDGContext& context = MDGContext::fsNormal) const;

    // The status comes after the context, so MDGContext::fsNormal has to be written out to learn
    // whether a normal read failed.
    bool asBool(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    int asInt(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    short asShort(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    float asFloat(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    double asDouble(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MString asString(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MObject asMObject(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MTime asMTime(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MDistance asMDistance(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;
    MAngle asMAngle(const MDGContext& context = MDGContext::fsNormal, MStatus* status = nullptr) const;

    MStatus setValue(bool value);
    MStatus setValue(int value);
    MStatus setValue(short value);
    MStatus setValue(float value);
    MStatus setValue(double value);
    MStatus setValue(const MString& value);
    // Without this overload a string literal would convert to bool, which C++ prefers to a
    // user-defined conversion to MString.
    MStatus setValue(const char* value);
    MStatus setValue(const MObject& value);
    MStatus setValue(const MTime& value);
    MStatus setValue(const MDistance& value);
    MStatus setValue(const MAngle& value);
    // The named setters convert before the overload is chosen: setDouble(1) passes on a double,
    // while setValue(1) picks the int overload.
    MStatus setBool(bool value) { return setValue(value); }
    MStatus setInt(int value) { return setValue(value); }
    MStatus setShort(short value) { return setValue(value); }
    MStatus setFloat(float value) { return setValue(value); }
    MStatus setDouble(double value) { return setValue(value); }
    MStatus setString(const MString& value) { return setValue(value); }
    MStatus setMObject(const MObject& value) { return setValue(value); }
    MStatus setMTime(const MTime& value) { return setValue(value); }
    MStatus setMDistance(const MDistance& value) { return setValue(value); }
    MStatus setMAngle(const MAngle& value) { return setValue(value); }

    bool operator==(const MPlug& other) const;
    bool operator!=(const MPlug& other) const { return !(*this == other); }
    // True when the plug is of this attribute, whatever its indices.
    bool operator==(const MObject& attribute) const;
    // False for both element 0 and element 3 of an array attribute compared with that attribute.
    bool operator!=(const MObject& attribute) const { return !(*this == attribute); }

    // The host's view of the plug.
    wfhost::Node* hostNode() const { return node_.get(); }
    // A reference into this plug; copy the pointer to keep the node beyond the plug's life, above
    // all when the plug is a temporary.
    const std::shared_ptr<wfhost::Node>& sharedNode() const { return node_; }
    const wfhost::PlugPath& path() const { return path_; }

private:
    // Shared ownership keeps the node object in memory while a plug refers to it; null in a
    // default plug.
    std::shared_ptr<wfhost::Node> node_;
    wfhost::PlugPath path_;
};
