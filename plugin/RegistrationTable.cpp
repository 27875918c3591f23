// The data type, node types and commands the plug-in adds to the host, in registration order.
#include "plugin/RegistrationTable.h"

#include "nodes/cloth/wfCloth.h"
#include "nodes/cloth/wfProperty.h"

namespace weftrix {

const std::vector<DataTypeRow>& dataTypeTable() {
    static const std::vector<DataTypeRow> table{};
    return table;
}

const std::vector<NodeTypeRow>& nodeTypeTable() {
    static const std::vector<NodeTypeRow> table{
        {"wfClothShape", wfCloth::id, wfCloth::creator, wfCloth::initialize, MPxNode::kLocatorNode,
         "registerNode wfCloth", 3},
        {"wfProperty", wfProperty::id, wfProperty::creator, wfProperty::initialize, MPxNode::kDependNode,
         "registerNode", 21},
    };
    return table;
}

const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> table{};
    return table;
}

} // namespace weftrix
