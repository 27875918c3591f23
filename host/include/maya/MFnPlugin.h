#pragma once

#include <maya/MFnBase.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MString.h>
#include <maya/MTypeId.h>

class MPxCommand;

// Registers a plug-in's data types, node types, commands and UI procedures, inside its initializePlugin and
// uninitializePlugin. Registering a taken name or id is refused; deregistering what is not there fails.
class MFnPlugin : public MFnBase {
public:
    using CreatorFunction = void* (*)();
    using InitializeFunction = MStatus (*)();
    using DataCreatorFunction = void* (*)();
    using CommandCreatorFunction = void* (*)();

    explicit MFnPlugin(const MObject& plugin, const char* vendor = "Unknown", const char* version = "Unknown",
                       const char* requiredApiVersion = "Any", MStatus* status = nullptr);

    MFn::Type type() const override { return MFn::kPlugin; }

    MString vendor(MStatus* status = nullptr) const;
    MString version(MStatus* status = nullptr) const;
    MString apiVersion(MStatus* status = nullptr) const;
    MString name(MStatus* status = nullptr) const;
    // The folder the plug-in's module was loaded from (empty for a plug-in linked into the program).
    MString loadPath(MStatus* status = nullptr) const;

    MStatus registerNode(const MString& typeName, const MTypeId& typeId, CreatorFunction creator,
                         InitializeFunction initialize, MPxNode::Type type = MPxNode::kDependNode,
                         const MString* classification = nullptr);
    MStatus deregisterNode(const MTypeId& typeId);
    MStatus registerData(const MString& typeName, const MTypeId& typeId, DataCreatorFunction creator,
                         MPxData::Type type = MPxData::kData);
    MStatus deregisterData(const MTypeId& typeId);
    MStatus registerCommand(const MString& commandName, CommandCreatorFunction creator,
                            void* (*syntaxCreator)() = nullptr);
    MStatus deregisterCommand(const MString& commandName);
    // The host only records the names; there is no UI to build.
    MStatus registerUI(const MString& creationProcedure, const MString& deletionProcedure,
                       const MString& creationBatchProcedure = "",
                       const MString& deletionBatchProcedure = "");
};
