/*
 * Decides whether two attributes can be joined by a chain of tests: array shape, compound
 * structure, numbers, matrices, messages and finally typed data. Compounds are settled child by
 * child through recursion. The first test that applies gives the answer, so the order matters.
 */
#include "graph/Compatibility.h"

namespace wfhost {

namespace {

bool sameData(const Attribute& a, const Attribute& b) {
    if (a.dataType == MFnData::kAny || b.dataType == MFnData::kAny) {
        return true;
    }
    // Plug-in data types share the one value kPlugin, so their type ids must agree as well.
    return a.dataType == b.dataType && (a.dataType != MFnData::kPlugin || a.pluginTypeId == b.pluginTypeId);
}

} // namespace

bool canConnect(const Attribute& source, bool sourceIsArray, const Attribute& destination,
                bool destinationIsArray) {
    if (sourceIsArray != destinationIsArray) {
        return false;
    }
    // A compound does not join a single value: a double3 fits another compound of three numbers,
    // but not a double.
    if (source.isCompound() || destination.isCompound()) {
        if (!source.isCompound() || !destination.isCompound() ||
            source.children.size() != destination.children.size()) {
            return false;
        }
        for (std::size_t i = 0; i < source.children.size(); ++i) {
            const Attribute& from = *source.children[i];
            const Attribute& to = *destination.children[i];
            if (!canConnect(from, from.flags.array, to, to.flags.array)) {
                return false;
            }
        }
        return true;
    }
    if (source.holdsNumber() && destination.holdsNumber()) {
        return true;
    }
    // This has to precede the typed test, which would refuse a matrix attribute paired with a
    // typed one that holds matrix data.
    if (source.holdsMatrix() && destination.holdsMatrix()) {
        return true;
    }
    if (source.kind == AttributeKind::Message || destination.kind == AttributeKind::Message) {
        return source.kind == destination.kind;
    }
    return source.kind == AttributeKind::Typed && destination.kind == AttributeKind::Typed &&
           sameData(source, destination);
}

} // namespace wfhost
