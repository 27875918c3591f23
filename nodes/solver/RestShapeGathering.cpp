// Turns the meshes wired to the cloths' rest shapes into the solver's rest shape list.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/PlugReading.h"

#include <maya/MFnMesh.h>
#include <maya/MPointArray.h>

void wfSolver::gatherRestShapes(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    std::vector<RestShapeInput> list;
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MPlug restShape = namedPlug(cloth, "restShape");
        if (restShape.isNull() || !restShape.isConnected()) {
            return;
        }
        MStatus status;
        const MFnMesh mesh(restShape.asMObject(context), &status);
        MPointArray points;
        // The solver reads one rest position per cloth vertex: a shorter mesh gives no rest shape.
        if (!status || !mesh.getPoints(points, MSpace::kWorld) ||
            points.length() < static_cast<unsigned>(entry.vertexCount)) {
            return;
        }
        RestShapeInput record;
        record.preserveStretch = readBool(cloth, "preserveStretchFromRestShape", context).value_or(false);
        record.preserveBending = readBool(cloth, "preserveBendingFromRestShape", context).value_or(false);
        record.vertexOffset = entry.vertexOffset;
        record.triangleOffset = entry.triangleOffset;
        record.triangleCount = entry.triangleCount;
        record.bendOffset = entry.facePairOffset;
        record.bendCount = entry.facePairCount;
        record.restPositions = makeVectorFromPointArray(points);
        list.push_back(std::move(record));
    });
    solverApi->setRestShapes(list);
}
