#pragma once

#include <maya/M3dView.h>
#include <maya/MColor.h>
#include <maya/MDagPath.h>
#include <maya/MMatrix.h>
#include <maya/MPoint.h>

#include <functional>
#include <string>
#include <vector>

namespace wfhost {

// What drawing code drew, as GL feedback mode reports it: points, line segments (a strip or loop gives
// one segment per side), polygons and raster positions (where text was drawn), each vertex with its
// position in world space and its colour.
struct DrawnVertex {
    MPoint position;
    MColor color;
};

struct DrawnPrimitive {
    enum class Kind { Point, Line, Polygon, RasterPosition };
    Kind kind = Kind::Point;
    std::vector<DrawnVertex> vertices;
};

// A text drawn with M3dView::drawText, at the point it was given (in the drawing code's own space).
struct DrawnText {
    std::string text;
    MPoint position;
};

struct DrawCapture {
    std::vector<DrawnPrimitive> primitives;
    std::vector<DrawnText> texts;
    // The first GL error the drawing raised (GL_NO_ERROR when none).
    unsigned glError = 0;
    // Whether every glPushAttrib / glPushMatrix / M3dView::beginGL was undone by the end.
    bool attributesBalanced = true;
    bool matricesBalanced = true;
    bool beginEndBalanced = true;
    // Whether the feedback buffer held everything that was drawn.
    bool complete = true;

    std::vector<DrawnPrimitive> ofKind(DrawnPrimitive::Kind kind) const;
};

// Runs `draw` in the host's off-screen GL context in feedback mode with `world` as the model-view matrix
// and an orthographic view of the box [-extent, extent] on every axis, and reports what it drew. Positions
// come back to within about extent * 1e-6.
DrawCapture captureDrawing(const std::function<void()>& draw, const MMatrix& world = MMatrix(),
                           double extent = 100.0);

// The status the viewport gives a node from the active selection, where selecting a transform selects what
// is below it: kLead for the last item selected, kActive for the other selected items, kDormant for the
// rest.
M3dView::DisplayStatus displayStatusOf(const MDagPath& path);

// Draws a locator as the viewport does: its draw() in its own space (the path's inclusive matrix), with
// the given status or the one the active selection gives it.
DrawCapture drawLocator(const MDagPath& path, M3dView::DisplayStatus status,
                        M3dView::DisplayStyle style = M3dView::kWireFrame);
DrawCapture drawLocator(const MDagPath& path);

} // namespace wfhost
