// The command that lists the world positions of the selected mesh vertices or edge ends.
#include "plugin/wfExpandVerPos.h"

#include "plugin/SelectionQueries.h"

#include <maya/MItMeshEdge.h>
#include <maya/MItMeshVertex.h>

#include <vector>

void* wfExpandVerPos::creator() {
    return new wfExpandVerPos();
}

MStatus wfExpandVerPos::doIt(const MArgList& arguments) {
    // Passing false makes "-s" an ignored argument here, so it leaves the mode chosen by the other
    // flags.
    const weftrix::ListMode mode = weftrix::listModeOf(arguments, false);
    const std::vector<weftrix::MeshComponent> items = weftrix::selectedMeshComponents();
    MPointArray points;
    // Both branches test for an empty list before calling front(), which is undefined on an empty
    // vector. With nothing selected, `points` stays empty and the result is "0".
    if (!items.empty() && mode == weftrix::ListMode::Edges) {
        // Ends are not merged: the three edges of one triangle give six points, each corner twice.
        for (MItMeshEdge edge(items.front().path, items.front().component); !edge.isDone(); edge.next()) {
            points.append(edge.point(0, MSpace::kWorld));
            points.append(edge.point(1, MSpace::kWorld));
        }
    } else if (!items.empty()) {
        for (MItMeshVertex vertex(items.front().path, items.front().component); !vertex.isDone();
             vertex.next()) {
            points.append(vertex.position(MSpace::kWorld));
        }
    }
    setResult(weftrix::countedList(points));
    return MS::kSuccess;
}
