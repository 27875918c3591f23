// The mode flags, selected mesh components and result strings of the selection query commands.
#include "plugin/SelectionQueries.h"

#include <maya/MFn.h>
#include <maya/MGlobal.h>
#include <maya/MItSelectionList.h>
#include <maya/MSelectionList.h>

namespace weftrix {

// Walks the arguments once and lets a later flag overwrite an earlier one. "-e -s" ends as
// AllMeshes when `allMeshesFlag` is true; when it is false, "-s" matches no branch and the mode
// stays Edges.
ListMode listModeOf(const MArgList& arguments, bool allMeshesFlag) {
    ListMode mode = ListMode::Vertices;
    for (unsigned i = 0; i < arguments.length(); ++i) {
        MStatus status;
        const MString flag = arguments.asString(i, &status);
        if (!status) {
            continue;
        }
        if (flag == "-v") {
            mode = ListMode::Vertices;
        } else if (flag == "-e") {
            mode = ListMode::Edges;
        } else if (flag == "-s" && allMeshesFlag) {
            mode = ListMode::AllMeshes;
        }
    }
    return mode;
}

std::vector<MeshComponent> selectedMeshComponents() {
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    std::vector<MeshComponent> items;
    for (MItSelectionList item(selection); !item.isDone(); item.next()) {
        MeshComponent found;
        // The order matters: path and component are meaningful only once getDagPath has succeeded,
        // so it is tested first. A null component means the object is selected as a whole.
        if (item.getDagPath(found.path, found.component) && found.path.hasFn(MFn::kMesh) &&
            !found.component.isNull()) {
            items.push_back(found);
        }
    }
    return items;
}

MString countedList(const MIntArray& indices) {
    MString text;
    // The count goes through a double, which holds any unsigned 32-bit length exactly. An empty
    // array gives just "0".
    text.set(static_cast<double>(indices.length()));
    for (unsigned i = 0; i < indices.length(); ++i) {
        text += " ";
        text += indices[i];
    }
    return text;
}

MString countedList(const MPointArray& points) {
    MString text;
    text.set(static_cast<double>(points.length()));
    for (unsigned i = 0; i < points.length(); ++i) {
        // One point (1, 2, 3) gives "1 1 2 3", so a reader must expect three values per counted
        // point.
        for (const double coordinate : {points[i].x, points[i].y, points[i].z}) {
            text += " ";
            text += coordinate;
        }
    }
    return text;
}

} // namespace weftrix
