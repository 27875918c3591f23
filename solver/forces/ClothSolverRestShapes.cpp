// Rest shapes that follow other meshes: at the start of every step the covered triangles take their rest
// metric, and the covered bend elements their rest angles, from the record's rest positions.
#include "solver/ClothSolver.h"
#include "solver/RestMetric.h"
#include "solver/forces/DihedralAngle.h"

void ClothSolver::UpdateRestShape() {
    for (const RestShapeInput& record : restShapes.current) {
        // The setter checked the record, but a mesh set up since then may be smaller.
        if (!restShapeFits(record)) {
            continue;
        }
        const auto rest = [&](int v) {
            return Vector3::at(record.restPositions.data(), v - record.vertexOffset);
        };
        if (record.preserveStretch) {
            for (int t = record.triangleOffset; t < record.triangleOffset + record.triangleCount; ++t) {
                const int* corners = &triangles[3 * t];
                storeTriangleRest(t, shapeRestMetric(rest(corners[0]), rest(corners[1]), rest(corners[2])));
            }
        }
        if (record.preserveBending) {
            for (int b = record.bendOffset; b < record.bendOffset + record.bendCount; ++b) {
                const int* element = &bendElements[6 * b];
                bendRestAngles[b] =
                    dihedralRestAngle(rest(element[0]), rest(element[1]), rest(element[2]), rest(element[3]))
                        .angle;
            }
        }
    }
}
