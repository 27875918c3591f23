// The data type, node types and commands the plug-in adds to the host, in registration order.
#include "plugin/RegistrationTable.h"

#include "geometry/wfConverter.h"
#include "geometry/wfDiscretizer.h"
#include "geometry/wfMeshData.h"
#include "geometry/wfMeshMixer.h"
#include "geometry/wfPattern.h"
#include "geometry/wfRoundedExtrude.h"
#include "geometry/wfSeam.h"
#include "geometry/wfTriangulate.h"
#include "nodes/cloth/wfCloth.h"
#include "nodes/cloth/wfProperty.h"

namespace weftrix {

const std::vector<DataTypeRow>& dataTypeTable() {
    static const std::vector<DataTypeRow> table{
        {"wfMeshData", wfMeshData::id, wfMeshData::creator, MPxData::kGeometryData},
    };
    return table;
}

const std::vector<NodeTypeRow>& nodeTypeTable() {
    static const std::vector<NodeTypeRow> table{
        {"wfDiscretizer", wfDiscretizer::id, wfDiscretizer::creator, wfDiscretizer::initialize,
         MPxNode::kDependNode, "registerNode", 1},
        {"wfPattern", wfPattern::id, wfPattern::creator, wfPattern::initialize, MPxNode::kLocatorNode,
         "registerNode", 2},
        {"wfConverter", wfConverter::id, wfConverter::creator, wfConverter::initialize, MPxNode::kDependNode,
         "registerNode", 6},
        {"wfClothShape", wfCloth::id, wfCloth::creator, wfCloth::initialize, MPxNode::kLocatorNode,
         "registerNode wfCloth", 3},
        {"wfSeamShape", wfSeam::id, wfSeam::creator, wfSeam::initialize, MPxNode::kLocatorNode,
         "registerNode", 18},
        {"wfTriangulate", wfTriangulate::id, wfTriangulate::creator, wfTriangulate::initialize,
         MPxNode::kDependNode, "registerNode", 16},
        {"wfMeshMixer", wfMeshMixer::id, wfMeshMixer::creator, wfMeshMixer::initialize, MPxNode::kDependNode,
         "registerNode", 19},
        {"wfProperty", wfProperty::id, wfProperty::creator, wfProperty::initialize, MPxNode::kDependNode,
         "registerNode", 21},
        {"wfRoundedExtrude", wfRoundedExtrude::id, wfRoundedExtrude::creator, wfRoundedExtrude::initialize,
         MPxNode::kDependNode, "registerNode", 23},
    };
    return table;
}

const std::vector<CommandRow>& commandTable() {
    static const std::vector<CommandRow> table{};
    return table;
}

} // namespace weftrix
