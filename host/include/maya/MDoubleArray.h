/*
 * Stores doubles; the inherited constructors accept a count or a raw buffer.
 */
#pragma once

#include <maya/MArrayBase.h>

class MDoubleArray : public MArrayBase<double> {
public:
    using MArrayBase::MArrayBase;
};
