/*
 * An array of int whose storage, operations and constructors come from MArrayBase.
 */
#pragma once

#include <maya/MArrayBase.h>

class MIntArray : public MArrayBase<int> {
public:
    using MArrayBase::MArrayBase;
};
