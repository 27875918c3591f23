#pragma once

#include <maya/MFnPlugin.h>
#include <maya/MPxData.h>
#include <maya/MPxNode.h>
#include <maya/MTypeId.h>

#include <vector>

// What the plug-in registers with the host, as data: the entry points walk these tables, so adding a node
// type or a command is one row here. Rows stand in registration order.
namespace weftrix {

struct DataTypeRow {
    const char* name;
    MTypeId id;
    MFnPlugin::DataCreatorFunction creator;
    MPxData::Type kind;
};

struct NodeTypeRow {
    const char* name;
    MTypeId id;
    MFnPlugin::CreatorFunction creator;
    MFnPlugin::InitializeFunction initialize;
    MPxNode::Type kind;
    // What a failed registration reports through MStatus::perror.
    const char* registrationFailureText;
    // Position in the shut-down sequence, which differs from the registration order.
    int removalRank;
    // Whether the type's initialize puts it in the host's manipulator table, which it leaves with the type.
    bool showsManipulator = false;
};

struct CommandRow {
    const char* name;
    MFnPlugin::CommandCreatorFunction creator;
};

const std::vector<DataTypeRow>& dataTypeTable();
const std::vector<NodeTypeRow>& nodeTypeTable();
const std::vector<CommandRow>& commandTable();

} // namespace weftrix
