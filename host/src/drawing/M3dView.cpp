/*
 * Implements the viewport calls that drawing code makes, on top of the shared off-screen context.
 * beginGL and endGL keep a nesting depth in the view state, which a capture compares before and
 * after a drawing. Colours go straight to GL, while drawText also hands its text to a running
 * capture, since feedback holds only the raster position.
 */
#include <maya/M3dView.h>

#include "drawing/OffscreenContext.h"
#include "values/StatusOut.h"

#include <GL/gl.h>

using wfhost::setStatus;
using wfhost::viewState;

namespace {

// The colours setDrawColor(index, table) picks from: eight per table.
const MColor kPalettes[4][8] = {
    {{1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0.5f, 0}, {0.5f, 1, 0}, {0, 0.5f, 1}, {1, 0, 0}},
    {{0, 0, 0},
     {0.5f, 0.5f, 0.5f},
     {0, 0, 0.5f},
     {0, 0.5f, 0},
     {0.5f, 0, 0},
     {0.5f, 0, 0.5f},
     {0, 0.5f, 0.5f},
     {0.5f, 0.5f, 0}},
    {{0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f},
     {0.6f, 0.6f, 0.6f}},
    {{0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f},
     {0.36f, 0.36f, 0.36f}}};

} // namespace

M3dView M3dView::active3dView(MStatus* status) {
    setStatus(status, MS::kSuccess);
    return M3dView();
}

MStatus M3dView::beginGL() {
    if (!wfhost::makeContextCurrent()) {
        return MS::kFailure;
    }
    ++viewState().beginDepth;
    return MS::kSuccess;
}

MStatus M3dView::endGL() {
    // An endGL without a matching beginGL fails and leaves the depth at 0, so the count does not
    // go negative.
    if (viewState().beginDepth == 0) {
        return MS::kFailure;
    }
    --viewState().beginDepth;
    glFlush();
    return MS::kSuccess;
}

MStatus M3dView::setDrawColor(const MColor& color) {
    glColor4f(color.r, color.g, color.b, color.a);
    return MS::kSuccess;
}

MStatus M3dView::setDrawColor(unsigned index, ColorTable table) {
    // Both values go straight into kPalettes, so they are checked before the lookup.
    if (index >= 8 || table > kBackgroundColor) {
        return MS::kInvalidParameter;
    }
    return setDrawColor(kPalettes[table][index]);
}

MStatus M3dView::drawText(const MString& text, const MPoint& position, TextPosition) {
    MPoint at = position;
    // Divides out w on the copy, so that GL and the recorded text get plain x, y and z.
    at.cartesianize();
    glRasterPos3d(at.x, at.y, at.z);
    // An empty bitmap leaves the raster position in the feedback a capture reads.
    glBitmap(0, 0, 0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    // The list is null outside a capture; the text is then dropped and the call still succeeds.
    if (viewState().texts != nullptr) {
        viewState().texts->push_back({text.str(), at});
    }
    return MS::kSuccess;
}

int M3dView::portWidth(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return wfhost::kViewSize;
}

int M3dView::portHeight(MStatus* status) const {
    setStatus(status, MS::kSuccess);
    return wfhost::kViewSize;
}
