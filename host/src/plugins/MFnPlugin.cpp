/*
 * Lets a plug-in describe itself and register its node types, data types, commands and UI
 * procedures with the host. The calls find the plug-in's record through the wrapped object, pass
 * the work to the host's registries, and note each successful node, data or command registration
 * in the record. Deregistering goes the other way: the entry must be in the record before the
 * registry is asked. The plug-in registry uses the same lists to remove what is left at unload.
 */
#include <maya/MFnPlugin.h>

#include "HostState.h"
#include "InjectedFailures.h"
#include "plugins/PluginRecord.h"
#include "values/StatusOut.h"

#include <algorithm>
#include <filesystem>

using wfhost::HostState;
using wfhost::PluginRecord;

namespace {

// Callers test the result for null and take that to mean the object is not a plug-in.
PluginRecord* recordOf(const MObject& plugin) {
    return wfhost::objectAs<PluginRecord>(plugin);
}

// Kinds not listed here count as plain dependency nodes.
MFn::Type apiTypeOf(MPxNode::Type kind) {
    switch (kind) {
    case MPxNode::kLocatorNode:
        return MFn::kPluginLocatorNode;
    case MPxNode::kSurfaceShape:
        return MFn::kPluginShape;
    case MPxNode::kManipContainer:
        return MFn::kPluginManipContainer;
    default:
        return MFn::kPluginDependNode;
    }
}

// Shared by the getters of text fields: the member pointer picks the field, and a missing record
// gives an empty string with kFailure.
MString field(const PluginRecord* record, const std::string PluginRecord::*member, MStatus* status) {
    wfhost::setStatus(status, record != nullptr ? MS::kSuccess : MS::kFailure);
    return record != nullptr ? MString(record->*member) : MString();
}

// Strikes an entry off the plug-in's list of what it registered; false when the plug-in did not register it.
template <typename T>
bool takeBackOwn(PluginRecord* record, std::vector<T> PluginRecord::*entries, const T& entry) {
    if (record == nullptr) {
        return false;
    }
    // The number of erased entries doubles as the ownership test: zero means this plug-in never
    // registered the entry or has already taken it back.
    return std::erase(record->*entries, entry) > 0;
}

} // namespace

MFnPlugin::MFnPlugin(const MObject& plugin, const char* vendor, const char* version,
                     const char* requiredApiVersion, MStatus* status)
    : MFnBase(plugin) {
    PluginRecord* record = recordOf(plugin);
    wfhost::setStatus(status, record != nullptr ? MS::kSuccess : MS::kInvalidParameter);
    if (record != nullptr) {
        // Null must be replaced, since a std::string cannot be made from it. A null vendor
        // therefore ends up as an empty string, not as the record's default "Unknown".
        record->vendor = vendor != nullptr ? vendor : "";
        record->version = version != nullptr ? version : "";
        record->apiVersion = requiredApiVersion != nullptr ? requiredApiVersion : "";
    }
}

MString MFnPlugin::vendor(MStatus* status) const {
    return field(recordOf(object_), &PluginRecord::vendor, status);
}
MString MFnPlugin::version(MStatus* status) const {
    return field(recordOf(object_), &PluginRecord::version, status);
}
MString MFnPlugin::apiVersion(MStatus* status) const {
    return field(recordOf(object_), &PluginRecord::apiVersion, status);
}
MString MFnPlugin::name(MStatus* status) const {
    return field(recordOf(object_), &PluginRecord::name, status);
}
MString MFnPlugin::loadPath(MStatus* status) const {
    const PluginRecord* record = recordOf(object_);
    wfhost::setStatus(status, record != nullptr ? MS::kSuccess : MS::kFailure);
    // Gives the folder and not the module file: "/opt/p/libfoo.so" yields "/opt/p". A linked
    // plug-in has an empty path and so gets an empty string, still with success.
    return record != nullptr ? MString(std::filesystem::path(record->path).parent_path().string())
                             : MString();
}

MStatus MFnPlugin::registerNode(const MString& typeName, const MTypeId& typeId, CreatorFunction creator,
                                InitializeFunction initialize, MPxNode::Type type, const MString*) {
    // Asked before any state changes, so an injected failure leaves the registries and the record
    // as they were. The other registration calls keep the same order.
    if (wfhost::injectedFailure("registerNode")) {
        return MS::kFailure;
    }
    PluginRecord* record = recordOf(object_);
    if (record == nullptr || creator == nullptr) {
        return MS::kInvalidParameter;
    }
    auto nodeClass = std::make_shared<wfhost::NodeClass>();
    nodeClass->typeName = typeName.str();
    nodeClass->typeId = typeId;
    nodeClass->kind = type;
    nodeClass->apiType = apiTypeOf(type);
    // These are the same three kinds that apiTypeOf() maps to types of their own; a new DAG kind
    // has to be added in both places.
    nodeClass->isDag =
        type == MPxNode::kLocatorNode || type == MPxNode::kSurfaceShape || type == MPxNode::kManipContainer;
    nodeClass->plugin = record;
    // The stored function leads into the plug-in's module, so the class has to be deregistered
    // before that module is closed.
    nodeClass->creator = [creator] { return static_cast<MPxNode*>(creator()); };
    const MStatus status = HostState::get().types.registerNode(nodeClass, initialize);
    if (status) {
        // Listed only after the registry accepted it. If a refused id were listed, say one that
        // another plug-in already holds, unloading this plug-in would remove the other's type.
        record->nodes.push_back(typeId);
    }
    return status;
}

MStatus MFnPlugin::deregisterNode(const MTypeId& typeId) {
    if (wfhost::injectedFailure("deregisterNode")) {
        return MS::kFailure;
    }
    // A type that this plug-in does not own gives kFailure without reaching the registry, so one
    // plug-in cannot remove another's types.
    return takeBackOwn(recordOf(object_), &PluginRecord::nodes, typeId)
               ? HostState::get().types.deregisterNode(typeId)
               : MStatus(MS::kFailure);
}

MStatus MFnPlugin::registerData(const MString& typeName, const MTypeId& typeId, DataCreatorFunction creator,
                                MPxData::Type type) {
    if (wfhost::injectedFailure("registerData")) {
        return MS::kFailure;
    }
    PluginRecord* record = recordOf(object_);
    if (record == nullptr || creator == nullptr) {
        return MS::kInvalidParameter;
    }
    const auto make = [creator] { return static_cast<MPxData*>(creator()); };
    const MStatus status =
        HostState::get().types.registerData({typeName.str(), typeId, make, static_cast<int>(type), record});
    // As with nodes, the id enters the record only on success, which keeps the later clean-up to
    // what this plug-in really registered.
    if (status) {
        record->data.push_back(typeId);
    }
    return status;
}

MStatus MFnPlugin::deregisterData(const MTypeId& typeId) {
    if (wfhost::injectedFailure("deregisterData")) {
        return MS::kFailure;
    }
    return takeBackOwn(recordOf(object_), &PluginRecord::data, typeId)
               ? HostState::get().types.deregisterData(typeId)
               : MStatus(MS::kFailure);
}

MStatus MFnPlugin::registerCommand(const MString& commandName, CommandCreatorFunction creator, void* (*)()) {
    if (wfhost::injectedFailure("registerCommand")) {
        return MS::kFailure;
    }
    PluginRecord* record = recordOf(object_);
    if (record == nullptr) {
        return MS::kInvalidParameter;
    }
    // A null creator is not tested above because addPluginCommand() refuses it, along with empty
    // and duplicate names. The function's last parameter is ignored.
    const MStatus status = HostState::get().commands.addPluginCommand(commandName.str(), creator, record);
    if (status) {
        record->commands.push_back(commandName.str());
    }
    return status;
}

MStatus MFnPlugin::deregisterCommand(const MString& commandName) {
    if (wfhost::injectedFailure("deregisterCommand")) {
        return MS::kFailure;
    }
    return takeBackOwn(recordOf(object_), &PluginRecord::commands, commandName.str())
               ? HostState::get().commands.remove(commandName.str())
               : MStatus(MS::kFailure);
}

MStatus MFnPlugin::registerUI(const MString& creationProcedure, const MString& deletionProcedure,
                              const MString& creationBatchProcedure, const MString& deletionBatchProcedure) {
    if (wfhost::injectedFailure("registerUI")) {
        return MS::kFailure;
    }
    PluginRecord* record = recordOf(object_);
    if (record == nullptr) {
        return MS::kInvalidParameter;
    }
    // Stored in the fixed order creation, deletion, batch creation, batch deletion; a second call
    // replaces all four. Nothing is run here.
    record->userInterface = {creationProcedure.str(), deletionProcedure.str(), creationBatchProcedure.str(),
                             deletionBatchProcedure.str()};
    return MS::kSuccess;
}
