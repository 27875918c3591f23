#pragma once

#include <maya/MPxNode.h>
#include <maya/MStatus.h>
#include <maya/MTypeId.h>

#include "graph/NodeClass.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class MPxData;

namespace wfhost {

class PluginRecord;

// A registered data type: what plug-in data attributes and scene files name.
struct DataType {
    std::string name;
    MTypeId id;
    std::function<MPxData*()> creator;
    int kind = 0;
    const PluginRecord* plugin = nullptr;
};

// Every node type and data type the host knows, by name and by id.
class TypeRegistry {
public:
    // Registers a node type: runs its initialize with the type open for addAttribute and attributeAffects.
    // Refused when the name or the id is taken, or when initialize fails.
    MStatus registerNode(std::shared_ptr<NodeClass> nodeClass, const std::function<MStatus()>& initialize);
    MStatus deregisterNode(MTypeId id);
    MStatus registerData(DataType type);
    MStatus deregisterData(MTypeId id);

    std::shared_ptr<const NodeClass> findNode(const std::string& name) const;
    std::shared_ptr<const NodeClass> findNode(MTypeId id) const;
    const DataType* findData(const std::string& name) const;
    const DataType* findData(MTypeId id) const;
    const std::vector<std::shared_ptr<NodeClass>>& nodeClasses() const { return nodes_; }
    const std::vector<DataType>& dataTypes() const { return data_; }

    // The type whose initialize is running, which MPxNode::addAttribute adds to; null outside initialize.
    NodeClass* initializing() const { return initializing_; }

private:
    std::vector<std::shared_ptr<NodeClass>> nodes_;
    std::vector<DataType> data_;
    NodeClass* initializing_ = nullptr;
};

} // namespace wfhost
