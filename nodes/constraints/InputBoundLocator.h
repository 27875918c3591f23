#pragma once

#include <maya/MPxLocatorNode.h>

// A locator that lives only as long as something is connected into it: the host deletes it when its last
// incoming connection is removed, as for colliders and springs, which mean nothing without their meshes.
class InputBoundLocator : public MPxLocatorNode {
public:
    void postConstructor() override;
};
