/*
 * An array of unsigned integers that takes its constructors from MArrayBase.
 */
#pragma once

#include <maya/MArrayBase.h>

class MUintArray : public MArrayBase<unsigned> {
public:
    using MArrayBase::MArrayBase;
};
