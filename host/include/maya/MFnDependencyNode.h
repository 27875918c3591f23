#pragma once

#include <maya/MFnBase.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>
#include <maya/MTypeId.h>

class MPxNode;

// Works on a node: its name, type, attributes, plugs and aliases.
class MFnDependencyNode : public MFnBase {
public:
    MFnDependencyNode() = default;
    explicit MFnDependencyNode(const MObject& node, MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kDependencyNode; }
    MStatus setObject(const MObject& object) override;

    // Creates a node of a registered type in the scene and attaches the function set to it.
    MObject create(const MString& typeName, const MString& name = MString(), MStatus* status = nullptr);
    MObject create(const MTypeId& typeId, const MString& name = MString(), MStatus* status = nullptr);

    MString name(MStatus* status = nullptr) const;
    MString setName(const MString& name, bool createNamespace = false, MStatus* status = nullptr);
    MTypeId typeId(MStatus* status = nullptr) const;
    MString typeName(MStatus* status = nullptr) const;
    // The plug-in's object of the node; null for the host's own node types.
    MPxNode* userNode(MStatus* status = nullptr) const;

    // By long or short name, or by alias; a name the node does not have sets the status to failure. The
    // forms with `wantNetworkedPlug` take it without a default, so that a status pointer never binds to it.
    MPlug findPlug(const MString& attributeName, MStatus* status = nullptr) const;
    MPlug findPlug(const MString& attributeName, bool wantNetworkedPlug, MStatus* status = nullptr) const;
    MPlug findPlug(const MObject& attribute, MStatus* status = nullptr) const;
    MPlug findPlug(const MObject& attribute, bool wantNetworkedPlug, MStatus* status = nullptr) const;
    MObject attribute(const MString& attributeName, MStatus* status = nullptr) const;
    unsigned attributeCount(MStatus* status = nullptr) const;
    MObject attribute(unsigned index, MStatus* status = nullptr) const;
    bool hasAttribute(const MString& name, MStatus* status = nullptr) const;
    // Adds an attribute to this node alone (a dynamic attribute), after those of its type; scene files keep
    // it. Refused when a name is taken or the attribute already belongs to a node or type.
    MStatus addAttribute(const MObject& attribute);

    // Aliases name a plug of the node; the alias list holds pairs (alias, plug's attribute path).
    bool setAlias(const MString& alias, const MString& name, const MPlug& plug, bool add = true,
                  MStatus* status = nullptr);
    bool findAlias(const MString& alias, MObject& attribute, MStatus* status = nullptr) const;
    bool getAliasList(MStringArray& strings, MStatus* status = nullptr) const;
    MString plugsAlias(const MPlug& plug, MStatus* status = nullptr) const;

private:
    wfhost::Node* hostNode() const;
};
