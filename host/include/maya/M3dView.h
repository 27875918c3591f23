#pragma once

#include <maya/MColor.h>
#include <maya/MPoint.h>
#include <maya/MStatus.h>
#include <maya/MString.h>

// A viewport as drawing code sees it. This host has no window: drawing goes to an off-screen OpenGL context
// (Mesa's), so the GL calls a node makes between beginGL and endGL are real.
class M3dView {
public:
    enum DisplayStyle { kBoundingBox, kFlatShaded, kGouraudShaded, kWireFrame, kPoints };
    enum DisplayStatus {
        kActive,
        kLive,
        kDormant,
        kInvisible,
        kHilite,
        kTemplate,
        kActiveTemplate,
        kActiveComponent,
        kLead,
        kIntermediateObject,
        kActiveAffected,
        kNoStatus
    };
    enum TextPosition { kLeft, kCenter, kRight };
    enum ColorTable { kActiveColors, kDormantColors, kTemplateColor, kBackgroundColor };

    static M3dView active3dView(MStatus* status = nullptr);

    // Makes the off-screen context current; calls nest and must be balanced by endGL.
    MStatus beginGL();
    MStatus endGL();
    // Sets the GL colour.
    MStatus setDrawColor(const MColor& color);
    MStatus setDrawColor(unsigned index, ColorTable table = kActiveColors);
    // Draws text at a point (its raster position, with the text kept for the caller that captures it).
    MStatus drawText(const MString& text, const MPoint& position, TextPosition alignment = kLeft);
    int portWidth(MStatus* status = nullptr) const;
    int portHeight(MStatus* status = nullptr) const;
};
