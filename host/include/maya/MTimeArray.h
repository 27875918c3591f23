/*
 * An array of times that takes its constructors from MArrayBase.
 */
#pragma once

#include <maya/MArrayBase.h>
#include <maya/MTime.h>

class MTimeArray : public MArrayBase<MTime> {
public:
    using MArrayBase::MArrayBase;
};
