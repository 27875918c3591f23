/*
 * Stores single-precision floats, so a double appended here is rounded.
 */
#pragma once

#include <maya/MArrayBase.h>

class MFloatArray : public MArrayBase<float> {
public:
    using MArrayBase::MArrayBase;
};
