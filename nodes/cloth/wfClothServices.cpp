// What other nodes and commands ask of a cloth: tweaks taken into a stored frame, its solver node and the
// vertices the user selected on the mesh it drives.
#include "nodes/cloth/wfCloth.h"

#include "nodes/cloth/FrameFileNames.h"
#include "nodes/cloth/PluginFiles.h"
#include "nodes/cloth/StateFiles.h"

#include <maya/MDagPath.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>
#include <maya/MItMeshVertex.h>
#include <maya/MItSelectionList.h>
#include <maya/MPlugArray.h>
#include <maya/MSelectionList.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace {

const MTypeId kSolverNodeId(0xF0026);

bool finite(const MVector& offset) {
    return std::isfinite(offset.x) && std::isfinite(offset.y) && std::isfinite(offset.z);
}

} // namespace

bool wfCloth::ApplyTweaks(const MVectorArray& offsets, int frameOffset) {
    const unsigned vertexCount = meshRecord.points.length();
    const std::optional<std::string> fileName =
        frameFileName(cacheBaseName.str(), startFrame, std::int64_t{frameOffset});
    const auto fail = [&] {
        MGlobal::displayError(name() + " : ApplyTweaks failed.\n");
        return false;
    };
    bool usable = offsets.length() == vertexCount && fileName.has_value();
    for (unsigned i = 0; usable && i < vertexCount; ++i) {
        usable = finite(offsets[i]);
    }
    // Only a complete state file of this cloth is rewritten, and whole: writing into a file of another size
    // would grow it or mix two clouds of points in it.
    std::vector<double> state;
    if (!usable || !readDoublesExactly(*fileName, 12 * std::uint64_t{vertexCount}, state)) {
        return fail();
    }
    MPointArray moved = meshRecord.points;
    for (unsigned i = 0; i < vertexCount; ++i) {
        moved[i] += offsets[i];
        state[3 * i] = moved[i].x;
        state[3 * i + 1] = moved[i].y;
        state[3 * i + 2] = moved[i].z;
    }
    if (writeFileAtomically(*fileName, {std::as_bytes(std::span(state))})) {
        return fail();
    }
    // The points follow the file only once it holds them, so that the user's offsets are never shown twice.
    meshRecord.points = moved;
    meshRecord.computeBoundingBox();
    return true;
}

MPxNode* wfCloth::findSolver() const {
    MStatus status;
    MPlugArray destinations;
    MPlug(thisMObject(), inputGeomChangeNotify).connectedTo(destinations, false, true, &status);
    if (!status || destinations.length() == 0) {
        return nullptr;
    }
    const MFnDependencyNode solver(destinations[0].node());
    MPxNode* const node = solver.userNode(&status);
    if (!status || node == nullptr || solver.typeId() != kSolverNodeId) {
        return nullptr;
    }
    return node;
}

int wfCloth::getSelectedClothVertices(MIntArray& indices, int vertexOffset) const {
    MSelectionList selection;
    MGlobal::getActiveSelectionList(selection);
    const MString clothName = name();
    for (MItSelectionList item(selection); !item.isDone(); item.next()) {
        MDagPath path;
        MObject component;
        if (!item.getDagPath(path, component)) {
            continue;
        }
        const MString drivingCloth =
            MGlobal::executeCommandStringResult("wfHasCloth \"" + path.fullPathName() + "\"", false, false);
        if (drivingCloth != clothName || !path.hasFn(MFn::kMesh) || component.isNull()) {
            continue;
        }
        for (MItMeshVertex vertex(path, component); !vertex.isDone(); vertex.next()) {
            const std::int64_t index = std::int64_t{vertexOffset} + vertex.index();
            if (index >= std::numeric_limits<int>::min() && index <= std::numeric_limits<int>::max()) {
                indices.append(static_cast<int>(index));
            }
        }
        break;
    }
    return static_cast<int>(indices.length());
}
