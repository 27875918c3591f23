// What the node command's sub-commands share: exact node names, mesh shapes and refusals.
#include "plugin/NodeSubcommands.h"

#include <maya/MFn.h>
#include <maya/MPxCommand.h>

namespace weftrix {

MStatus addExactName(MSelectionList& list, const MString& name) {
    if (name.str().find_first_of("*?") != std::string::npos) {
        return MS::kNotFound;
    }
    return list.add(name);
}

bool extendToMeshShape(MDagPath& path) {
    // A shape stays as it is; a transform without a shape stays a transform, which is no mesh.
    path.extendToShape();
    return path.apiType() == MFn::kMesh;
}

MStatus refuse(const MString& text) {
    MPxCommand::displayError(text);
    return MS::kFailure;
}

} // namespace weftrix
