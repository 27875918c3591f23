/*
 * An array of vectors that takes its constructors from MArrayBase.
 */
#pragma once

#include <maya/MArrayBase.h>
#include <maya/MVector.h>

class MVectorArray : public MArrayBase<MVector> {
public:
    using MArrayBase::MArrayBase;
};
