// The data type, node types and commands the plug-in adds to the host, in registration order.
#include "plugin/RegistrationTable.h"

#include "geometry/wfPattern.h"
#include "geometry/wfSeam.h"

namespace weftrix {

const std::vector<DataTypeRow>& dataTypeTable() {
    static const std::vector<DataTypeRow> table{};
    return table;
}

const std::vector<NodeTypeRow>& nodeTypeTable() {
    static const std::vector<NodeTypeRow> table{
        {"wfPattern", wfPattern::id, wfPattern::creator, wfPattern::initialize, MPxNode::kLocatorNode,
         "registerNode", 2},
        {"wfSeamShape", wfSeam::id, wfSeam::creator, wfSeam::initialize, MPxNode::kLocatorNode,
         "registerNode", 18},
    };
    return table;
}

const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> table{};
    return table;
}

} // namespace weftrix
