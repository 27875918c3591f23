/*
 * Base class for manipulator containers, holding the manipulators' values and the callbacks that
 * convert between them and plugs. A derived class adds its manipulators first, since each one
 * claims places in the value list, and then registers callbacks against those places. The
 * callbacks are only recorded here; ManipSession runs them, and they read the current values
 * through getConverterManipValue.
 */
#include <maya/MPxManipContainer.h>

#include <maya/MFnDirectionManip.h>

#include "InjectedFailures.h"
#include "graph/Node.h"
#include "manip/ManipState.h"

#include <GL/gl.h>

#include <algorithm>

using wfhost::ManipState;

MPxManipContainer::MPxManipContainer() : state_(std::make_unique<ManipState>()) {}

MPxManipContainer::~MPxManipContainer() = default;

MStatus MPxManipContainer::initialize() {
    return MS::kSuccess;
}

MStatus MPxManipContainer::addToManipConnectTable(MTypeId& typeId) {
    if (wfhost::injectedFailure("addToManipConnectTable")) {
        return MS::kFailure;
    }
    auto& table = wfhost::manipConnectTable();
    // Each id is held once, so adding a type twice succeeds but a single removal takes it out.
    if (std::find(table.begin(), table.end(), typeId.id()) == table.end()) {
        table.push_back(typeId.id());
    }
    return MS::kSuccess;
}

MStatus MPxManipContainer::removeFromManipConnectTable(MTypeId& typeId) {
    // std::erase returns how many entries it removed, so removing an id that is not in the table
    // is a failure.
    return std::erase(wfhost::manipConnectTable(), typeId.id()) > 0 ? MS::kSuccess : MS::kFailure;
}

MStatus MPxManipContainer::createChildren() {
    return MS::kSuccess;
}

MStatus MPxManipContainer::connectToDependNode(const MObject& node) {
    if (node.isNull()) {
        return MS::kInvalidParameter;
    }
    state_->connectedNode = node;
    return MS::kSuccess;
}

void MPxManipContainer::draw(M3dView& view, const MDagPath&, M3dView::DisplayStyle, M3dView::DisplayStatus) {
    view.beginGL();
    // Saves the current colour so that the one set below does not leak into later drawing; it must
    // be paired with glPopAttrib before endGL.
    glPushAttrib(GL_CURRENT_BIT);
    view.setDrawColor(MColor(0.3f, 0.6f, 1.0f));
    for (const auto& child : state_->children) {
        const MFnDirectionManip manip(child->handle());
        const MPoint start = manip.startPoint();
        // The direction is drawn at its full stored length, so a start of (1, 0, 0) with direction
        // (0, 0, 2) puts the tip at (1, 0, 2).
        const MPoint tip = start + manip.direction();
        glBegin(GL_LINES);
        glVertex3d(start.x, start.y, start.z);
        glVertex3d(tip.x, tip.y, tip.z);
        glEnd();
        glBegin(GL_POINTS);
        glVertex3d(tip.x, tip.y, tip.z);
        glEnd();
    }
    glPopAttrib();
    view.endGL();
}

MDagPath MPxManipContainer::addDirectionManip(const MString& manipName, const MString&) {
    // Children need the container's node as their parent, and none can be added after
    // finishAddingManips. Both cases return an empty path.
    if (hostNode() == nullptr || state_->finished) {
        return MDagPath();
    }
    auto child = wfhost::makeDirectionManip(*hostNode(), manipName.str());
    auto* manip = static_cast<wfhost::DirectionManipNode*>(child->user());
    manip->owner = state_.get();
    // Each manipulator takes two neighbouring places, start point and then direction: the first
    // gets 0 and 1, the second 2 and 3. The two push_backs below must stay in that order and
    // follow this line, which reads the size before they change it.
    manip->startIndex = static_cast<unsigned>(state_->values.size());
    manip->directionIndex = manip->startIndex + 1;
    state_->values.push_back(MVector(0.0, 0.0, 0.0));
    state_->values.push_back(MVector(0.0, 0.0, 1.0));
    // This shared_ptr keeps the child alive; ManipSession's destructor releases it ahead of the
    // container node.
    state_->children.push_back(child);
    return MDagPath(child);
}

MStatus MPxManipContainer::finishAddingManips() {
    state_->finished = true;
    return MS::kSuccess;
}

void MPxManipContainer::addPlugToManipConversionCallback(unsigned manipIndex,
                                                         plugToManipConversionCallback callback) {
    // A callback for an index that does not exist yet is silently dropped, so the manipulator must
    // be added first. ManipSession::refresh relies on this check when it writes to `values`
    // without a range test.
    if (manipIndex < state_->values.size() && callback != nullptr) {
        state_->plugToManip.emplace_back(manipIndex, callback);
    }
}

// The returned number is a position in the callback list, not in `values`. ManipSession::drag
// passes it back to the callback, which can thereby tell which plug it is converting for.
unsigned MPxManipContainer::addManipToPlugConversionCallback(MPlug& plug,
                                                             manipToPlugConversionCallback callback) {
    state_->manipToPlug.emplace_back(plug, callback);
    return static_cast<unsigned>(state_->manipToPlug.size() - 1);
}

MStatus MPxManipContainer::getConverterManipValue(unsigned manipIndex, MVector& value) {
    if (manipIndex >= state_->values.size()) {
        return MS::kInvalidParameter;
    }
    value = state_->values[manipIndex];
    return MS::kSuccess;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned manipIndex, MPoint& value) {
    MVector vector;
    const MStatus status = getConverterManipValue(manipIndex, vector);
    // On a bad index the local vector is still zero, so `value` becomes the origin, whereas the
    // MVector overload leaves its argument untouched.
    value = MPoint(vector);
    return status;
}

MStatus MPxManipContainer::getConverterManipValue(unsigned manipIndex, double& value) {
    MVector vector;
    const MStatus status = getConverterManipValue(manipIndex, vector);
    // A single number lives in x, where ManipSession puts the result of a plug callback that
    // returns a plain number.
    value = vector.x;
    return status;
}
