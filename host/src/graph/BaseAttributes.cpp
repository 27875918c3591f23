/*
 * Builds one shared set of attributes through the public attribute function sets and adds them to
 * node types. The set is made on the first call of get, and later calls return the same objects,
 * so an address is enough to identify a base attribute. Each attribute carries a fixed position,
 * and addTo has to add them in that same order, before a type gets others, for the positions to
 * hold. Types outside the DAG receive just the leading group.
 */
#include "graph/BaseAttributes.h"

#include <maya/MFnMatrixAttribute.h>
#include <maya/MFnMessageAttribute.h>
#include <maya/MFnNumericAttribute.h>

#include "graph/NodeClass.h"

namespace wfhost {

namespace {

std::shared_ptr<Attribute> numeric(const char* longName, const char* shortName, MFnNumericData::Type type,
                                   double value) {
    MFnNumericAttribute fn;
    return sharedAs<Attribute>(fn.create(longName, shortName, type, value));
}

std::shared_ptr<Attribute> matrix(const char* longName, const char* shortName, bool array) {
    MFnMatrixAttribute fn;
    auto attribute = sharedAs<Attribute>(fn.create(longName, shortName));
    attribute->flags.array = array;
    // The array matrices are outputs, neither writable nor storable. The plain ones leave here
    // with both flags on, and makeBaseAttributes turns them off for `matrix` and `inverseMatrix`.
    attribute->flags.writable = !array;
    attribute->flags.storable = !array;
    return attribute;
}

BaseAttributes makeBaseAttributes() {
    BaseAttributes base;
    MFnMessageAttribute message;
    base.message = sharedAs<Attribute>(message.create("message", "msg"));
    base.caching = numeric("caching", "cch", MFnNumericData::kBoolean, 0.0);
    base.isHistoricallyInteresting = numeric("isHistoricallyInteresting", "ihi", MFnNumericData::kByte, 2.0);
    base.nodeState = numeric("nodeState", "nds", MFnNumericData::kShort, 0.0);
    base.frozen = numeric("frozen", "fzn", MFnNumericData::kBoolean, 0.0);
    base.visibility = numeric("visibility", "v", MFnNumericData::kBoolean, 1.0);
    base.intermediateObject = numeric("intermediateObject", "io", MFnNumericData::kBoolean, 0.0);
    base.templated = numeric("template", "tmp", MFnNumericData::kBoolean, 0.0);
    base.matrix = matrix("matrix", "m", false);
    base.matrix->flags.writable = false;
    base.matrix->flags.storable = false;
    base.inverseMatrix = matrix("inverseMatrix", "im", false);
    base.inverseMatrix->flags.writable = false;
    base.inverseMatrix->flags.storable = false;
    base.worldMatrix = matrix("worldMatrix", "wm", true);
    base.worldInverseMatrix = matrix("worldInverseMatrix", "wim", true);
    base.parentMatrix = matrix("parentMatrix", "pm", true);
    base.parentInverseMatrix = matrix("parentInverseMatrix", "pim", true);
    base.overrideEnabled = numeric("overrideEnabled", "ove", MFnNumericData::kBoolean, 0.0);
    base.overrideShading = numeric("overrideShading", "ovs", MFnNumericData::kBoolean, 1.0);
    // The order fixes the ids: message gets 0, frozen 4, visibility 5 and overrideShading 15. The
    // group that non-DAG types share comes first, so its positions are the same with or without
    // the DAG attributes.
    const std::shared_ptr<Attribute> ordered[] = {base.message,
                                                  base.caching,
                                                  base.isHistoricallyInteresting,
                                                  base.nodeState,
                                                  base.frozen,
                                                  base.visibility,
                                                  base.intermediateObject,
                                                  base.templated,
                                                  base.matrix,
                                                  base.inverseMatrix,
                                                  base.worldMatrix,
                                                  base.worldInverseMatrix,
                                                  base.parentMatrix,
                                                  base.parentInverseMatrix,
                                                  base.overrideEnabled,
                                                  base.overrideShading};
    unsigned position = 0;
    for (const auto& attribute : ordered) {
        attribute->arrayDepth = attribute->flags.array ? 1 : 0;
        // None of these has a parent, so the top-level index equals the id, and the array depth is
        // 1 or 0 by the attribute's own flag.
        attribute->basePlacement = Attribute::Placement{nullptr, position, position};
        ++position;
    }
    return base;
}

} // namespace

const BaseAttributes& BaseAttributes::get() {
    // A function-local static is built on first use. The static members of MPxNode take handles
    // from it during static initialization, when the order between source files is not fixed.
    static const BaseAttributes base = makeBaseAttributes();
    return base;
}

void BaseAttributes::addTo(NodeClass& nodeClass, bool dag) const {
    // This list and the next repeat the order of `ordered` above. An attribute added to one must
    // go to the same place in the other, since placementIn hands out the stored position without
    // looking at the node type.
    for (const auto& attribute : {message, caching, isHistoricallyInteresting, nodeState, frozen}) {
        nodeClass.addAttribute(attribute);
    }
    if (!dag) {
        return;
    }
    for (const auto& attribute :
         {visibility, intermediateObject, templated, matrix, inverseMatrix, worldMatrix, worldInverseMatrix,
          parentMatrix, parentInverseMatrix, overrideEnabled, overrideShading}) {
        nodeClass.addAttribute(attribute);
    }
    // The parent's world matrix reaches a node through the DAG, not through a connection.
    nodeClass.markDriven(*parentMatrix);
    for (const auto& source : {matrix, parentMatrix}) {
        // Each of the two sources affects each of the four targets, eight pairs in all, so a
        // change of the node's own matrix or of its parent's reaches the whole derived group.
        for (const auto& target : {inverseMatrix, worldMatrix, worldInverseMatrix, parentInverseMatrix}) {
            nodeClass.addAffects(*source, *target);
        }
    }
}

bool BaseAttributes::isHostComputed(const Attribute& attribute) const {
    // Addresses are compared, not names, so a plug-in attribute that happens to be called
    // worldMatrix does not match. `matrix` is not in the list and gives false, although it cannot
    // be written either.
    return &attribute == parentMatrix.get() || &attribute == inverseMatrix.get() ||
           &attribute == worldMatrix.get() || &attribute == worldInverseMatrix.get() ||
           &attribute == parentInverseMatrix.get();
}

} // namespace wfhost
