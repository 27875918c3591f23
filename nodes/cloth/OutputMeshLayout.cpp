// The choice of the output mesh's arrays from a cloth's record and output options.
#include "nodes/cloth/OutputMeshLayout.h"

#include <maya/MGlobal.h>

// Chooses which arrays of a cloth's record make its output mesh, then creates that mesh from them.
// A layout holds pointers into the record and copies no array, so the record must outlive it, and
// points moved after the choice still reach the mesh. The polygon count is copied, however, so a
// layout has to be chosen again after the record is reloaded. For a compact layout,
// createLayoutMesh fills the record's compact points before the mesh is created from them.
std::optional<OutputMeshLayout> outputMeshLayout(const ClothMeshRecord& record, int panelMeshOutputMode,
                                                 bool showInternalMesh) {
    const int triangleCount = static_cast<int>(record.triangleCounts.length());
    if (record.mode < 0) {
        return std::nullopt;
    }
    if (record.mode > 0) {
        if (showInternalMesh) {
            // The record's UV counts and ids belong to the host polygons and do not fit the
            // triangles, so no UVs go along.
            return OutputMeshLayout{&record.points,
                                    triangleCount,
                                    &record.triangleCounts,
                                    &record.triangles,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    false,
                                    true};
        }
        return OutputMeshLayout{&record.points,
                                static_cast<int>(record.polygonCounts.length()),
                                &record.polygonCounts,
                                &record.polygonVertices,
                                &record.u,
                                &record.v,
                                &record.uvCounts,
                                &record.uvIds,
                                false,
                                true};
    }
    // A pattern's panel corners double as its UV ids, so each corner keeps the UV of its own panel
    // even where sewn triangles share a vertex. Any option other than 1 or 2 leaves this layout as
    // it is.
    OutputMeshLayout layout{&record.points, triangleCount, &record.triangleCounts, &record.triangles,
                            &record.u,      &record.v,     &record.polygonCounts,  &record.polygonVertices,
                            false,          true};
    if (panelMeshOutputMode == 1) {
        // The panels count their own polygons: a host mesh merged after a pattern brings other counts.
        layout.polygonCount = static_cast<int>(record.polygonCounts.length());
        layout.polygonCounts = &record.polygonCounts;
        layout.polygonConnects = &record.polygonVertices;
    } else if (panelMeshOutputMode == 2) {
        // Points and connections must change together, since the compact triangles index the
        // compact points only. The triangle counts stay, because renumbering alters no triangle's
        // corner count.
        layout.points = &record.compactPoints;
        layout.polygonConnects = &record.compactTriangles;
        layout.compact = true;
        layout.strainColours = false;
    }
    return layout;
}

void fillCompactPoints(ClothMeshRecord& record) {
    const unsigned vertexCount = record.points.length();
    for (unsigned i = vertexCount; i-- > 0;) {
        // A vertex past the end of the remap is treated like one on no edge. With the remap 0, -1,
        // 1, 2, -1, points 0, 2 and 3 land at 0, 1 and 2.
        const int compact = i < record.vertexRemap.length() ? record.vertexRemap[i] : -1;
        if (compact >= 0 && static_cast<unsigned>(compact) < record.compactPoints.length()) {
            record.compactPoints[static_cast<unsigned>(compact)] = record.points[i];
        }
    }
}

MStatus createLayoutMesh(ClothMeshRecord& record, const std::optional<OutputMeshLayout>& layout,
                         const MString& nodeName, MObject& meshData, MFnMesh& mesh) {
    // Starts as a failure so that a missing layout reaches the same error message as a failed
    // creation.
    MStatus status(MS::kFailure);
    if (layout) {
        if (layout->compact) {
            fillCompactPoints(record);
        }
        const int vertexCount = static_cast<int>(layout->points->length());
        if (layout->u != nullptr) {
            mesh.create(vertexCount, layout->polygonCount, *layout->points, *layout->polygonCounts,
                        *layout->polygonConnects, *layout->u, *layout->v, meshData, &status);
        } else {
            mesh.create(vertexCount, layout->polygonCount, *layout->points, *layout->polygonCounts,
                        *layout->polygonConnects, meshData, &status);
        }
    }
    if (!status) {
        MGlobal::displayError(nodeName + ": Error in creating mesh - " + status.errorString());
        return status;
    }
    // Creation only stores the UV values; this step ties them to the polygon corners, and it needs
    // the mesh that was just made.
    if (layout->uvCounts != nullptr) {
        mesh.assignUVs(*layout->uvCounts, *layout->uvIds);
    }
    return status;
}
