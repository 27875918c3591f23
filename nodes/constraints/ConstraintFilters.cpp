// The line and plane constraint filters.
#include "nodes/constraints/ConstraintFilters.h"

#include "solver/forces/Matrix3Helpers.h"

#include <cmath>

namespace weftrix {
namespace {

// Scales `direction` to unit length; false, leaving it alone, when it has no usable length.
bool scaleToUnitLength(Vector3& direction) {
    const double unitLength = length(direction);
    if (!(unitLength > 0.0) || !std::isfinite(unitLength)) {
        return false;
    }
    direction = (1.0 / unitLength) * direction;
    return true;
}

} // namespace

void LineFilterMatrix(Vector3& direction, Matrix3& filter) {
    filter = scaleToUnitLength(direction) ? outerProduct(direction, direction) : Matrix3{};
}

void PlaneFilterMatrix(Vector3& normal, Matrix3& filter) {
    if (!scaleToUnitLength(normal)) {
        filter = Matrix3{};
        return;
    }
    filter = scaledIdentity(1.0);
    matrix3AddTo(filter, matrix3Scale(-1.0, outerProduct(normal, normal)));
}

} // namespace weftrix
