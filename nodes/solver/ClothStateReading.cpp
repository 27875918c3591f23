// Takes the states the cloths supply for a time into the node's states of the evaluated frame.
#include "nodes/solver/wfSolver.h"

#include "nodes/solver/ClothWalk.h"

#include <maya/MFnDoubleArrayData.h>

#include <cstdint>
#include <map>

namespace {

// One cloth's stored state as it arrives through its `clothState` element.
struct Delivery {
    SolverClothEntry* entry;
    int subframes;
    MDoubleArray values;
};

} // namespace

int wfSolver::readClothState(const MDGContext& context) {
    for (SolverClothEntry& entry : clothEntries) {
        entry.updated = false;
    }
    suppliedVertices.clear();
    subframeStates.clear();

    // A state pairs with the cloth wired to the `inputCloth` element of its own index, and only when one
    // cloth drives both: a missing connection must not hand one garment another's state.
    const MPlug clothArray(thisMObject(), inputCloth);
    std::map<unsigned, MObject> clothByIndex;
    for (unsigned i = 0; i < clothArray.numConnectedElements(); ++i) {
        const MPlug element = clothArray.connectionByPhysicalIndex(i);
        clothByIndex[element.logicalIndex()] = sourceNodeOf(element);
    }
    const int vertexCount = static_cast<int>(meshRecord.points.length());
    const MPlug stateArray(thisMObject(), clothState);
    std::vector<Delivery> deliveries;
    for (unsigned i = 0; i < stateArray.numConnectedElements(); ++i) {
        const MPlug element = stateArray.connectionByPhysicalIndex(i);
        const auto paired = clothByIndex.find(element.logicalIndex());
        const MObject cloth = sourceNodeOf(element);
        if (cloth.isNull() || paired == clothByIndex.end() || paired->second != cloth ||
            !namedPlug(cloth, "active").asBool(context)) {
            continue;
        }
        if (steppingLocally && localSimulation &&
            namedPlug(cloth, "localSimulation").asBool(MDGContext::fsNormal)) {
            continue;
        }
        SolverClothEntry* entry = entryOf(cloth);
        const int vertices = element.child(clothStateNumVertices).asInt(context);
        const int subframes = element.child(clothStateNumSubframes).asInt(context);
        // The number of states comes only from a delivery that fits: any node may feed these plugs.
        if (entry == nullptr || vertices <= 0 || vertices != entry->vertexCount || subframes < 1 ||
            (!deliveries.empty() && subframes != deliveries.front().subframes) ||
            entry->vertexOffset + vertices > vertexCount) {
            continue;
        }
        const MDoubleArray values =
            MFnDoubleArrayData(element.child(clothStateVector).asMObject(context)).array();
        // Counted wide: a state count from another node must not wrap the product into a match.
        if (values.length() != std::uint64_t{12} * static_cast<std::uint64_t>(vertices) *
                                   static_cast<std::uint64_t>(subframes)) {
            continue;
        }
        deliveries.push_back({entry, subframes, values});
    }
    if (deliveries.empty()) {
        return 0;
    }
    const auto stateLength = static_cast<std::size_t>(12 * vertexCount);
    subframeStates.assign(static_cast<std::size_t>(deliveries.front().subframes),
                          StateVector(stateLength, 0.0));
    for (const Delivery& delivery : deliveries) {
        const auto n = static_cast<std::size_t>(delivery.entry->vertexCount);
        const auto offset = static_cast<std::size_t>(delivery.entry->vertexOffset);
        std::size_t read = 0;
        for (StateVector& state : subframeStates) {
            for (std::size_t block = 0; block < 4; ++block) {
                const std::size_t at = (block * static_cast<std::size_t>(vertexCount) + offset) * 3;
                for (std::size_t k = 0; k < 3 * n; ++k) {
                    state[at + k] = delivery.values[static_cast<unsigned>(read++)];
                }
            }
        }
        if (!delivery.entry->updated) {
            for (std::size_t v = 0; v < n; ++v) {
                suppliedVertices.append(static_cast<int>(offset + v));
            }
        }
        delivery.entry->updated = true;
    }
    return static_cast<int>(suppliedVertices.length());
}
