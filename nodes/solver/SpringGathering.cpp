// Turns the spring and attach spring nodes wired to the solver node into the solver's two spring lists, in
// merged vertex numbers, applying each kind's break rule.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/IndexWarnings.h"
#include "nodes/solver/PlugReading.h"
#include "nodes/solver/ReferenceFrame.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MPlugArray.h>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// The spring nodes of one kind connected to the solver node's `spring` array, in connection order.
template <typename Visit>
void forEachSpringNode(const MObject& solverNode, const char* typeName, Visit visit) {
    // Walks connected elements by physical index, so gaps in the array's logical numbering do not
    // matter.
    const MPlug springArray(solverNode, wfSolver::spring);
    for (unsigned i = 0; i < springArray.numConnectedElements(); ++i) {
        const MObject node = sourceNodeOf(springArray.connectionByPhysicalIndex(i));
        // Both kinds of spring share the one array; the type name picks out those the caller
        // wants, and other nodes are passed over.
        if (!node.isNull() && MFnDependencyNode(node).typeName() == typeName) {
            visit(node);
        }
    }
}

// Whether the cloth's geometry notice feeds this solver node first.
bool feedsSolver(const MObject& cloth, const MObject& solverNode) {
    MPlugArray destinations;
    const MPlug notice = namedPlug(cloth, "inputGeomChangeNotify");
    // Only the first destination counts: a cloth whose notice goes to another solver first is
    // refused, even when it is also connected to this one.
    return !notice.isNull() && notice.connectedTo(destinations, false, true) && destinations.length() > 0 &&
           destinations[0].node() == solverNode;
}

} // namespace

// Rebuilds both lists from nothing and replaces the solver's, so a spring that was deleted or
// disconnected disappears at the next call. The cloth entries and the mesh record must belong to
// the current build, because every local vertex number is translated through them.
void wfSolver::gatherSprings(const MDGContext& context) {
    if (!hasSolver()) {
        return;
    }
    const ReferenceFrame frame(*this, context);
    const MObject solverNode = thisMObject();

    // One end of a spring: a merged vertex, an anchor (negative) or a pass-through index; nothing when the
    // end cannot be placed on one of this solver's cloths.
    const auto resolveEnd = [&](const MObject& spring, const char* indexName,
                                const char* meshName) -> std::optional<int> {
        const std::optional<int> index = readInt(spring, indexName, context);
        const MPlug mesh = namedPlug(spring, meshName);
        if (!index || mesh.isNull()) {
            return std::nullopt;
        }
        // Such an end is returned as it stands: it belongs to no cloth here, so it gets no offset,
        // range check or weld lookup.
        if (*index < 0 || !mesh.isConnected()) {
            return index;
        }
        const MObject cloth = sourceNodeOf(mesh);
        const SolverClothEntry* entry = cloth.isNull() ? nullptr : entryOf(cloth);
        if (entry == nullptr || !readBool(cloth, "active", context).value_or(false) ||
            !feedsSolver(cloth, solverNode)) {
            return std::nullopt;
        }
        // Checked against the cloth's own count before the offset is added. Otherwise index 120 on
        // a cloth of 100 vertices would silently pick vertex 20 of the cloth merged after it.
        if (!entry->holdsLocalVertex(*index)) {
            warnIndexOutsideCloth(spring, *index, cloth, entry->vertexCount);
            return std::nullopt;
        }
        // Local vertex 5 of a cloth starting at 100 is merged vertex 105, which is then replaced
        // by the vertex that stands for it after welding.
        return meshRecord.resolveWeldedVertex(*index + entry->vertexOffset);
    };

    std::vector<SpringInput> springs;
    forEachSpringNode(solverNode, "wfSpringShape", [&](const MObject& node) {
        const std::optional<bool> active = readBool(node, "active", context);
        const std::optional<MPoint> anchor = readPoint(node, "anchorPosition", context);
        if (!active || !anchor) {
            return;
        }
        const std::optional<int> end1 = resolveEnd(node, "vertexIndex1", "inMesh1");
        const std::optional<int> end2 = resolveEnd(node, "vertexIndex2", "inMesh2");
        // Compared after resolving, so this also drops a spring whose two different vertices were
        // welded into one, as well as one whose ends carry the same negative index.
        if (!end1 || !end2 || *end1 == *end2) {
            return;
        }
        const std::optional<double> stretch = readDouble(node, "stretchStiffness", context);
        const std::optional<double> compression = readDouble(node, "compressionStiffness", context);
        const std::optional<double> damping = readDouble(node, "damping", context);
        const std::optional<double> restLength = readDouble(node, "restLength", context);
        const std::optional<double> breakLength = readDouble(node, "breakLength", context);
        // One unreadable value drops the whole spring; no default is put in its place.
        if (!stretch || !compression || !damping || !restLength || !breakLength) {
            return;
        }
        SpringInput record;
        // A break length of zero or less means the spring cannot break. Reaching the length is
        // enough: at a break length of 2, a current length of 2 breaks it. An unreadable current
        // length counts as 0 and leaves the spring whole.
        record.active = *active;
        // A broken spring stays off until the user switches it on again.
        if (record.active && *breakLength > 0.0 &&
            readDouble(node, "currentLength", MDGContext::fsNormal).value_or(0.0) >= *breakLength) {
            // The record is switched off as well as the node, because `active` was read before the
            // attribute is written and would still hold true for this gathering.
            record.active = false;
            namedPlug(node, "active").setValue(false);
        }
        record.vertex1 = *end1;
        record.vertex2 = *end2;
        record.stretchStiffness = *stretch;
        record.compressionStiffness = *compression;
        record.damping = *damping;
        record.restLength = *restLength;
        const MPoint placed = frame.point(*anchor);
        record.anchor[0] = placed.x;
        record.anchor[1] = placed.y;
        record.anchor[2] = placed.z;
        springs.push_back(record);
    });
    // Handed over even when empty, which is what clears the solver's earlier springs.
    solverApi->setSprings(springs);

    std::vector<AttachSpringInput> attachSprings;
    forEachSpringNode(solverNode, "wfAttachSpringShape", [&](const MObject& node) {
        const std::optional<bool> active = readBool(node, "active", context);
        // The binding is computed now when it is not current.
        namedPlug(node, "output").asMObject(MDGContext::fsNormal);
        // These arrays are read only after `output` has been evaluated, and in the same normal
        // context; read earlier, they could still describe an older binding.
        const std::optional<MIntArray> sources = readIntArray(node, "sourceVertexIds", MDGContext::fsNormal);
        const std::optional<MIntArray> targets = readIntArray(node, "outputVertexIds", MDGContext::fsNormal);
        const std::optional<MDoubleArray> bary =
            readDoubleArray(node, "outputBarycentricCoord", MDGContext::fsNormal);
        const std::optional<MDoubleArray> lengths =
            readDoubleArray(node, "outputRestLength", MDGContext::fsNormal);
        const std::optional<double> scale = readDouble(node, "restLengthScale", context);
        const std::optional<double> stiffness = readDouble(node, "stiffness", context);
        const std::optional<double> damping = readDouble(node, "damping", context);
        const std::optional<double> breakLength = readDouble(node, "breakLength", context);
        if (!active || !sources || !targets || !bary || !lengths || !scale || !stiffness || !damping ||
            !breakLength) {
            return;
        }
        const unsigned n = sources->length();
        // Each source vertex needs three target corners, two barycentric coordinates and one
        // length: 2 sources go with 6, 4 and 2 values. A mismatch drops the whole node, and the
        // unchecked indexing in the loop below relies on it.
        if (n == 0 || targets->length() != 3 * n || bary->length() != 2 * n || lengths->length() != n) {
            return;
        }
        const MObject sourceCloth = sourceNodeOf(namedPlug(node, "sourceMesh"));
        const MObject targetCloth = sourceNodeOf(namedPlug(node, "targetMesh"));
        const SolverClothEntry* sourceEntry = sourceCloth.isNull() ? nullptr : entryOf(sourceCloth);
        const SolverClothEntry* targetEntry = targetCloth.isNull() ? nullptr : entryOf(targetCloth);
        // Both cloths must be part of the merged mesh and active, since each row ties a vertex of
        // one to a triangle of the other.
        if (sourceEntry == nullptr || targetEntry == nullptr ||
            !readBool(sourceCloth, "active", context).value_or(false) ||
            !readBool(targetCloth, "active", context).value_or(false)) {
            return;
        }
        // Current lengths are fetched only when a break is possible; otherwise the array stays
        // empty and no row is tested.
        const bool breakable = *active && *breakLength > 0.0;
        const MDoubleArray currentLengths =
            breakable ? readDoubleArray(node, "currentLength", context).value_or(MDoubleArray())
                      : MDoubleArray();
        // A row with a bad index is skipped alone and the others are kept, so a row's place in the
        // solver's list can differ from j.
        for (unsigned j = 0; j < n; ++j) {
            const int corners[3] = {(*targets)[3 * j], (*targets)[3 * j + 1], (*targets)[3 * j + 2]};
            if (!sourceEntry->holdsLocalVertex((*sources)[j])) {
                warnIndexOutsideCloth(node, (*sources)[j], sourceCloth, sourceEntry->vertexCount);
                continue;
            }
            // Finds the first corner outside the target cloth, so a row gives one warning even
            // when several corners are bad.
            const int* badCorner = std::find_if(std::begin(corners), std::end(corners), [&](int corner) {
                return !targetEntry->holdsLocalVertex(corner);
            });
            if (badCorner != std::end(corners)) {
                warnIndexOutsideCloth(node, *badCorner, targetCloth, targetEntry->vertexCount);
                continue;
            }
            AttachSpringInput row;
            row.active = *active;
            row.vertex = meshRecord.resolveWeldedVertex((*sources)[j] + sourceEntry->vertexOffset);
            for (int k = 0; k < 3; ++k) {
                // Corners are local to the target cloth, so they take its offset, not the
                // source's, and each is resolved through the welding separately.
                row.triangle[k] = meshRecord.resolveWeldedVertex(corners[k] + targetEntry->vertexOffset);
            }
            row.baryB = (*bary)[2 * j];
            row.baryC = (*bary)[2 * j + 1];
            row.stiffness = *stiffness;
            row.damping = *damping;
            // The scale applies to every row of the node: 0.5 turns a bound length of 4 into a
            // rest length of 2.
            row.restLength = *scale * (*lengths)[j];
            // A row without a measured length is taken as unbroken.
            if (breakable && j < currentLengths.length() && currentLengths[j] > *breakLength) {
                // Only this row is switched off and the node's `active` attribute is left alone,
                // so the break is judged afresh at each gathering. Unlike the single springs
                // above, a row exactly at the break length still holds.
                row.active = false;
            }
            attachSprings.push_back(row);
        }
    });
    // As with the springs, an empty list is passed on too and removes the earlier rows.
    solverApi->setAttachSprings(attachSprings);
}
