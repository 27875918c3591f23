/*
 * Keeps the node and data types in two lists that are searched linearly by name or id. A node type
 * is built up in stages, through base attributes, its own initialize, a check for faults and a
 * finishing step, and joins the list only when all of them succeed. While initialize runs, the
 * type is reachable through `initializing_` alone.
 */
#include "graph/TypeRegistry.h"

#include "graph/BaseAttributes.h"

#include <maya/MGlobal.h>

#include <algorithm>

namespace wfhost {

MStatus TypeRegistry::registerNode(std::shared_ptr<NodeClass> nodeClass,
                                   const std::function<MStatus()>& initialize) {
    // A non-null `initializing_` means this call comes from inside another type's initialize, and
    // such nested registration is refused.
    if (!nodeClass || nodeClass->typeName.empty() || findNode(nodeClass->typeName) ||
        findNode(nodeClass->typeId) || initializing_ != nullptr) {
        return MS::kFailure;
    }
    BaseAttributes::get().addTo(*nodeClass, nodeClass->isDag);
    initializing_ = nodeClass.get();
    const MStatus status = initialize ? initialize() : MStatus(MS::kSuccess);
    // Cleared before the status is looked at, because a pointer left behind by a failed initialize
    // would make every later registration fail.
    initializing_ = nullptr;
    if (!status) {
        return status;
    }
    if (const std::string faults = nodeClass->faults(); !faults.empty()) {
        MGlobal::displayError(
            MString(("Cannot register the node type \"" + nodeClass->typeName + "\": " + faults).c_str()));
        return MS::kFailure;
    }
    nodeClass->finish();
    nodes_.push_back(std::move(nodeClass));
    return MS::kSuccess;
}

MStatus TypeRegistry::deregisterNode(MTypeId id) {
    const auto found =
        std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& c) { return c->typeId == id; });
    if (found == nodes_.end()) {
        return MS::kFailure;
    }
    // Drops only the registry's reference; a shared_ptr obtained earlier from findNode keeps the
    // class alive.
    nodes_.erase(found);
    return MS::kSuccess;
}

MStatus TypeRegistry::registerData(DataType type) {
    if (type.name.empty() || findData(type.name) != nullptr || findData(type.id) != nullptr) {
        return MS::kFailure;
    }
    data_.push_back(std::move(type));
    return MS::kSuccess;
}

MStatus TypeRegistry::deregisterData(MTypeId id) {
    const auto found = std::find_if(data_.begin(), data_.end(), [&](const auto& d) { return d.id == id; });
    if (found == data_.end()) {
        return MS::kFailure;
    }
    data_.erase(found);
    return MS::kSuccess;
}

std::shared_ptr<const NodeClass> TypeRegistry::findNode(const std::string& name) const {
    for (const auto& nodeClass : nodes_) {
        if (nodeClass->typeName == name) {
            return nodeClass;
        }
    }
    return nullptr;
}

std::shared_ptr<const NodeClass> TypeRegistry::findNode(MTypeId id) const {
    for (const auto& nodeClass : nodes_) {
        if (nodeClass->typeId == id) {
            return nodeClass;
        }
    }
    return nullptr;
}

// The pointer leads into the vector itself, so it must not be kept across registerData or
// deregisterData, which can move or erase the entries.
const DataType* TypeRegistry::findData(const std::string& name) const {
    for (const auto& type : data_) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

const DataType* TypeRegistry::findData(MTypeId id) const {
    for (const auto& type : data_) {
        if (type.id == id) {
            return &type;
        }
    }
    return nullptr;
}

} // namespace wfhost
