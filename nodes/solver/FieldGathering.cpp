// Sums the velocity fields and external forces wired to the cloths per merged vertex and hands both to the
// solver, the fields in the reference frame.
#include "nodes/solver/wfSolver.h"

#include "geometry/HostArrayConversions.h"
#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/ReferenceFrame.h"

#include <maya/MFnNumericData.h>
#include <maya/MFnVectorArrayData.h>
#include <maya/MVectorArray.h>

namespace {

// Adds factor x each connected element's vectors to the cloth's range of `sum`; an element that is not one
// vector per cloth vertex adds nothing.
void addConnectedArrays(const MPlug& arrayPlug, const SolverClothEntry& entry, double factor,
                        const MDGContext& context, MVectorArray& sum) {
    for (unsigned i = 0; i < arrayPlug.numConnectedElements(); ++i) {
        const MVectorArray vectors =
            MFnVectorArrayData(arrayPlug.connectionByPhysicalIndex(i).asMObject(context)).array();
        if (vectors.length() != static_cast<unsigned>(entry.vertexCount)) {
            continue;
        }
        for (unsigned v = 0; v < vectors.length(); ++v) {
            sum[static_cast<unsigned>(entry.vertexOffset) + v] += factor * vectors[v];
        }
    }
}

} // namespace

void wfSolver::gatherFieldForces(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    const unsigned pointCount = meshRecord.points.length();
    MVectorArray velocity(pointCount, MVector::zero);
    MVectorArray force(pointCount, MVector::zero);
    const ReferenceFrame frame(*this, context);
    MVector frameVelocity = MVector::zero;
    const MPlug frameVelocityPlug(thisMObject(), referenceTransformVelocity);
    if (frame.connected() && frameVelocityPlug.isConnected()) {
        MFnNumericData(frameVelocityPlug.asMObject(context))
            .getData3Double(frameVelocity.x, frameVelocity.y, frameVelocity.z);
        frameVelocity *= MPlug(thisMObject(), referenceTransformVelocityScale).asDouble(context);
    }
    forEachMergedCloth(*this, context, [&](const MObject& cloth, const SolverClothEntry& entry) {
        const MPlug fieldPlug = namedPlug(cloth, "velocityField");
        if (fieldPlug.isNull() || entry.vertexOffset + entry.vertexCount > static_cast<int>(pointCount)) {
            return;
        }
        // The field nodes' vectors are a hundredth of the solver's velocity unit.
        addConnectedArrays(fieldPlug, entry, 100.0, context, velocity);
        const auto first = static_cast<unsigned>(entry.vertexOffset);
        for (unsigned v = first; v < first + static_cast<unsigned>(entry.vertexCount); ++v) {
            // A velocity is a direction: the frame's offset must not turn into wind.
            velocity[v] = frame.direction(velocity[v]) - frameVelocity;
        }
        const MPlug forcePlug = namedPlug(cloth, "externalForce");
        if (!forcePlug.isNull()) {
            addConnectedArrays(forcePlug, entry, 1.0, context, force);
        }
    });
    std::vector<double> flat;
    vectorArrayToVector(velocity, flat);
    solverApi->setVelocityField(flat);
    vectorArrayToVector(force, flat);
    solverApi->setExternalForce(flat);
}
