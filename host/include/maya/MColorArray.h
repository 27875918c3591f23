/*
 * Stores colours by value; elements added by setLength are opaque black.
 */
#pragma once

#include <maya/MArrayBase.h>
#include <maya/MColor.h>

class MColorArray : public MArrayBase<MColor> {
public:
    using MArrayBase::MArrayBase;
};
