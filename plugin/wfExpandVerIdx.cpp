// The command that lists the indices of the selected mesh vertices or edges.
#include "plugin/wfExpandVerIdx.h"

#include "plugin/SelectionQueries.h"

#include <maya/MItMeshEdge.h>
#include <maya/MItMeshVertex.h>

namespace {

// Works for an iterator built from a path and a component that offers index(). It appends without
// clearing, so successive calls gather several meshes into one array.
template <typename Iterator> void appendIndices(const weftrix::MeshComponent& item, MIntArray& indices) {
    for (Iterator element(item.path, item.component); !element.isDone(); element.next()) {
        indices.append(element.index());
    }
}

} // namespace

void* wfExpandVerIdx::creator() {
    return new wfExpandVerIdx();
}

MStatus wfExpandVerIdx::doIt(const MArgList& arguments) {
    const weftrix::ListMode mode = weftrix::listModeOf(arguments, true);
    MIntArray indices;
    for (const weftrix::MeshComponent& item : weftrix::selectedMeshComponents()) {
        // AllMeshes takes the vertex branch too; only Edges reads edges.
        if (mode == weftrix::ListMode::Edges) {
            appendIndices<MItMeshEdge>(item, indices);
        } else {
            appendIndices<MItMeshVertex>(item, indices);
        }
        // Only AllMeshes goes past the first item. Vertices 0 and 1 of one mesh and 0 of the next
        // give "3 0 1 0", with nothing marking where a mesh ends.
        if (mode != weftrix::ListMode::AllMeshes) {
            break;
        }
    }
    setResult(weftrix::countedList(indices));
    return MS::kSuccess;
}
