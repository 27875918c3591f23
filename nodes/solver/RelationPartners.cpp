// Follows an object's collision relations to the objects at their other ends.
#include "nodes/solver/RelationPartners.h"

#include "nodes/solver/ClothWalk.h"
#include "nodes/solver/PlugReading.h"

#include <maya/MFnAttribute.h>
#include <maya/MPlugArray.h>

#include <optional>

namespace {

// The relation's end opposite the fed plug; nothing for a plug that is neither end.
const char* partnerEnd(const MPlug& fedPlug) {
    // The fed attribute's name tells which end the object occupies: an object wired into object1
    // finds its partner at object2.
    const MString end = MFnAttribute(fedPlug.attribute()).name();
    if (end == "object1") {
        return "object2";
    }
    if (end == "object2") {
        return "object1";
    }
    return nullptr;
}

} // namespace

// An object wired to both ends of one relation is visited twice, each time as its own partner.
void forEachRelationPartner(const MObject& object, const MDGContext& context,
                            const std::function<void(const MObject& partner, bool collision)>& visit) {
    const MPlug relationPlug = namedPlug(object, "collisionRelation");
    MPlugArray fedPlugs;
    // The flags ask only for plugs this one feeds, not for its source.
    if (relationPlug.isNull() || !relationPlug.connectedTo(fedPlugs, false, true)) {
        return;
    }
    for (unsigned i = 0; i < fedPlugs.length(); ++i) {
        const char* end = partnerEnd(fedPlugs[i]);
        if (end == nullptr) {
            continue;
        }
        const MObject relation = fedPlugs[i].node();
        const std::optional<bool> collision = readBool(relation, "collision", context);
        const MPlug partnerPlug = namedPlug(relation, end);
        const MObject partner = partnerPlug.isNull() ? MObject() : sourceNodeOf(partnerPlug);
        // A relation whose collision is off is still visited, with false passed on, so the visitor
        // decides what that means; only an unreadable value drops it.
        if (collision && !partner.isNull()) {
            visit(partner, *collision);
        }
    }
}
