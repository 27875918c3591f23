#pragma once

#include "nodes/cloth/wfCloth.h"

#include <maya/MPlugArray.h>

#include <set>
#include <string>

// The cloth and material node types as this test program compiled them, registered under their own names so
// that the tests can use the class-static attribute handles; the cloth records every plug the host dirties.
class ClothProbe : public wfCloth {
public:
    MStatus setDependentsDirty(const MPlug& plug, MPlugArray& affected) override;

    // Long names of the attributes dirtied since the last clear.
    std::set<std::string> dirtied;
};

inline constexpr const char* kClothType = "clothUnderTest";
inline constexpr const char* kPropertyType = "propertyUnderTest";

// Loads the types once per program.
void loadClothNodeTypes();
