/*
 * Inserts an index at its sorted place by binary search, ignoring one already held.
 */
#include "geometry/ComponentObject.h"

#include <algorithm>

namespace wfhost {

void ComponentObject::add(int index) {
    const auto at = std::lower_bound(elements_.begin(), elements_.end(), index);
    if (at == elements_.end() || *at != index) {
        elements_.insert(at, index);
    }
}

} // namespace wfhost
