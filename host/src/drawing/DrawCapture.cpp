/*
 * Runs drawing code against the off-screen context in OpenGL feedback mode and turns what GL
 * reports into a list of primitives in world space. captureDrawing sets up an orthographic view,
 * notes the stack depths, runs the callback, compares the depths, restores them and then parses
 * the feedback buffer. drawLocator hands it a locator's draw method, with the path's matrix as the
 * model view and a status worked out from the active selection. The text list in the shared view
 * state is set only while the callback runs.
 */
#include <wfhost/DrawCapture.h>

#include <maya/MFnDagNode.h>
#include <maya/MGlobal.h>
#include <maya/MPxLocatorNode.h>
#include <maya/MSelectionList.h>

#include "drawing/OffscreenContext.h"
#include "graph/Node.h"

#include <GL/gl.h>

namespace wfhost {

namespace {

constexpr GLint kFeedbackFloats = 1 << 20;

// Takes window coordinates back to the space the orthographic view of [-extent, extent] shows.
struct Unproject {
    double extent;

    DrawnVertex operator()(const GLfloat* values) const {
        // Window x runs from 0 to kViewSize. With 256 pixels and an extent of 10, x = 192 gives
        // 0.75 * 2 - 1 = 0.5, which is 5 in the view.
        const double x = (values[0] / kViewSize) * 2.0 - 1.0;
        const double y = (values[1] / kViewSize) * 2.0 - 1.0;
        // Depth 0 is the near plane, which glOrtho with near = -extent puts at z = +extent; hence
        // the change of sign.
        const double z = -(values[2] * 2.0 - 1.0);
        return {MPoint(x * extent, y * extent, z * extent),
                MColor(values[3], values[4], values[5], values[6])};
    }
};

// Reads the GL_3D_COLOR feedback: 7 floats a vertex (x, y, depth, r, g, b, a).
std::vector<DrawnPrimitive> parseFeedback(const std::vector<GLfloat>& buffer, GLint used, double extent) {
    constexpr int vertexSize = 7;
    const Unproject unproject{extent};
    std::vector<DrawnPrimitive> primitives;
    GLint at = 0;
    const auto take = [&](DrawnPrimitive::Kind kind, GLint count) {
        DrawnPrimitive primitive{kind, {}};
        // Stops after the last whole vertex, so a buffer that overflowed in the middle of a
        // primitive gives a shorter primitive and not a read past the end.
        for (GLint i = 0; i < count && at + vertexSize <= used; ++i, at += vertexSize) {
            primitive.vertices.push_back(unproject(&buffer[at]));
        }
        primitives.push_back(std::move(primitive));
    };
    while (at < used) {
        const auto token = static_cast<GLint>(buffer[at++]);
        switch (token) {
        case GL_POINT_TOKEN:
            take(DrawnPrimitive::Kind::Point, 1);
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            take(DrawnPrimitive::Kind::Line, 2);
            break;
        case GL_POLYGON_TOKEN:
            // A polygon token is followed by its vertex count, which has to be consumed before the
            // vertices.
            take(DrawnPrimitive::Kind::Polygon, at < used ? static_cast<GLint>(buffer[at++]) : 0);
            break;
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            take(DrawnPrimitive::Kind::RasterPosition, 1);
            break;
        default: // GL_PASS_THROUGH_TOKEN and its value
            ++at;
            break;
        }
    }
    return primitives;
}

GLint integerState(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

} // namespace

std::vector<DrawnPrimitive> DrawCapture::ofKind(DrawnPrimitive::Kind kind) const {
    std::vector<DrawnPrimitive> matching;
    for (const DrawnPrimitive& primitive : primitives) {
        if (primitive.kind == kind) {
            matching.push_back(primitive);
        }
    }
    return matching;
}

DrawCapture captureDrawing(const std::function<void()>& draw, const MMatrix& world, double extent) {
    DrawCapture capture;
    if (!makeContextCurrent()) {
        capture.complete = false;
        return capture;
    }
    // Drops errors left by earlier GL calls, so that they are not reported as this capture's
    // glError.
    while (glGetError() != GL_NO_ERROR) {
    }
    glViewport(0, 0, kViewSize, kViewSize);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-extent, extent, -extent, extent, -extent, extent);
    glMatrixMode(GL_MODELVIEW);
    // Row-vector matrices stored row by row are what GL reads as column-major column-vector matrices.
    glLoadMatrixd(&world.matrix[0][0]);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    std::vector<GLfloat> buffer(kFeedbackFloats);
    // The buffer has to be set before the switch to GL_FEEDBACK, which GL refuses without one.
    glFeedbackBuffer(kFeedbackFloats, GL_3D_COLOR, buffer.data());
    glRenderMode(GL_FEEDBACK);
    const GLint attributes = integerState(GL_ATTRIB_STACK_DEPTH);
    const GLint matrices = integerState(GL_MODELVIEW_STACK_DEPTH);
    const int begins = viewState().beginDepth;
    viewState().texts = &capture.texts;
    draw();
    viewState().texts = nullptr;
    capture.glError = glGetError();
    capture.attributesBalanced = integerState(GL_ATTRIB_STACK_DEPTH) == attributes;
    capture.matricesBalanced = integerState(GL_MODELVIEW_STACK_DEPTH) == matrices;
    capture.beginEndBalanced = viewState().beginDepth == begins;
    // Put the stacks back, so that one unbalanced drawing does not spoil the next.
    while (integerState(GL_ATTRIB_STACK_DEPTH) > attributes) {
        glPopAttrib();
    }
    while (integerState(GL_MODELVIEW_STACK_DEPTH) > matrices) {
        glPopMatrix();
    }
    viewState().beginDepth = begins;
    // Leaving feedback mode returns the number of floats written, or a negative number when the
    // buffer overflowed. In that case the whole buffer is still parsed, but the capture is marked
    // as not complete.
    const GLint used = glRenderMode(GL_RENDER);
    capture.complete = used >= 0;
    capture.primitives = parseFeedback(buffer, used < 0 ? kFeedbackFloats : used, extent);
    while (glGetError() != GL_NO_ERROR) {
    }
    return capture;
}

M3dView::DisplayStatus displayStatusOf(const MDagPath& path) {
    MSelectionList active;
    MGlobal::getActiveSelectionList(active);
    // A node is drawn as selected when it or a transform above it is.
    for (unsigned i = active.length(); i-- > 0;) {
        MObject selected;
        active.getDependNode(i, selected);
        for (const Node* up = path.hostNode(); up != nullptr; up = up->dagParent) {
            if (objectAs<Node>(selected) == up) {
                return i + 1 == active.length() ? M3dView::kLead : M3dView::kActive;
            }
        }
    }
    return M3dView::kDormant;
}

DrawCapture drawLocator(const MDagPath& path, M3dView::DisplayStatus status, M3dView::DisplayStyle style) {
    const auto* node = path.hostNode();
    // A path without a node, or a node whose user object is not a locator, ends in an empty
    // capture with complete set to false.
    auto* locator = node != nullptr ? dynamic_cast<MPxLocatorNode*>(node->user()) : nullptr;
    if (locator == nullptr) {
        DrawCapture nothing;
        nothing.complete = false;
        return nothing;
    }
    M3dView view;
    return captureDrawing([&] { locator->draw(view, path, style, status); }, path.inclusiveMatrix());
}

DrawCapture drawLocator(const MDagPath& path) {
    return drawLocator(path, displayStatusOf(path));
}

} // namespace wfhost
