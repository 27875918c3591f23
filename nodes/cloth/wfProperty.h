#pragma once

#include <maya/MPxNode.h>
#include <maya/MTypeId.h>

// The material node: one set of cloth material values for the patterns wired to its materialProperty
// output. It only stores the values; the solver reads them by long name.
class wfProperty : public MPxNode {
public:
    static void* creator();
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    static const MTypeId id;

    static MObject materialProperty;
    static MObject density;
    static MObject stretch;
    static MObject overrideCompression;
    static MObject compression;
    static MObject shear;
    static MObject bend;
    static MObject stretchDamp;
    static MObject bendDamp;
    static MObject viscousDamp;
    static MObject airDrag;
    static MObject rubber;
    static MObject friction;
    static MObject bendYield;
    static MObject bendPlasticity;
    static MObject pressure;
    static MObject lengthScale;
    static MObject gravity;
    static MObject overrideGravity;
};
