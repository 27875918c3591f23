/*
 * Converts between a slot's stored value and the data object that represents it. Both directions
 * choose by attribute in the same order: numeric compound, then matrix, then typed data, so what
 * objectOfSlot builds for a double3 can be stored back by storeObject.
 */
#include "data/PlugObjects.h"

#include "data/DataObject.h"
#include "data/ValueDataObjects.h"
#include "graph/ValueAccess.h"

namespace wfhost {

namespace {

// A matrix can be declared as a matrix attribute or as a typed attribute holding matrix data; both
// keep the value in the slot's matrix.
bool holdsMatrix(const Attribute& attribute) {
    return attribute.kind == AttributeKind::Matrix ||
           (attribute.kind == AttributeKind::Typed && attribute.dataType == MFnData::kMatrix);
}

MFnNumericData::Type compoundType(std::size_t children) {
    switch (children) {
    case 2:
        return MFnNumericData::k2Double;
    case 3:
        return MFnNumericData::k3Double;
    default:
        return MFnNumericData::k4Double;
    }
}

} // namespace

MObject objectOfSlot(const Slot& slot, const Attribute& attribute) {
    // The numeric types used here stop at four components, so larger compounds skip this branch.
    if (attribute.isNumericCompound() && slot.children.size() <= 4) {
        auto data = std::make_shared<NumericDataObject>();
        data->numericType = compoundType(slot.children.size());
        for (std::size_t i = 0; i < slot.children.size(); ++i) {
            data->values[i] = readNumber(slot.children[i].value, *attribute.children[i]);
        }
        return MObject(data);
    }
    if (holdsMatrix(attribute)) {
        auto data = std::make_shared<MatrixDataObject>();
        data->matrix = slot.value.matrixOrIdentity();
        return MObject(data);
    }
    return slot.value.data;
}

bool storeObject(Slot& slot, const Attribute& attribute, const MObject& object) {
    if (attribute.isNumericCompound()) {
        const auto* numbers = objectAs<NumericDataObject>(object);
        // Only the count has to agree: a k3Float object fits a compound of three doubles.
        if (numbers == nullptr || componentCount(numbers->numericType) != slot.children.size()) {
            return false;
        }
        for (std::size_t i = 0; i < slot.children.size(); ++i) {
            writeNumber(slot.children[i].value, *attribute.children[i], numbers->values[i]);
        }
        return true;
    }
    if (holdsMatrix(attribute)) {
        const auto* matrix = objectAs<MatrixDataObject>(object);
        if (matrix != nullptr) {
            slot.value.setMatrix(matrix->matrix);
        }
        // A null object is refused here even for a typed matrix attribute, because this branch
        // runs before the typed one.
        return matrix != nullptr;
    }
    const auto* data = objectAs<DataObject>(object);
    // Null is accepted and clears the value; anything else must be a data object that fits.
    if (attribute.kind != AttributeKind::Typed ||
        (!object.isNull() && (data == nullptr || !data->fits(attribute)))) {
        return false;
    }
    slot.value.data = object;
    return true;
}

} // namespace wfhost
