// The locator base whose nodes the host deletes with their last incoming connection.
#include "nodes/constraints/InputBoundLocator.h"

void InputBoundLocator::postConstructor() {
    setExistWithoutInConnections(false);
}
