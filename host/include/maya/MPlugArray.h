/*
 * An array of plugs, such as connectedTo fills; elements share their nodes.
 */
#pragma once

#include <maya/MArrayBase.h>
#include <maya/MPlug.h>

class MPlugArray : public MArrayBase<MPlug> {
public:
    using MArrayBase::MArrayBase;
};
