/*
 * Shows a node's manipulator container without a user interface, and lets a caller drag its values
 * and capture its drawing. Values flow both ways: a drag stores the new value, runs the
 * manipulator-to-plug callbacks and writes their results to the plugs, then a refresh runs the
 * plug-to-manipulator callbacks to bring the values back in line. The session owns the container
 * node, which is made directly and not through a Scene.
 */
#include <wfhost/ManipDriver.h>

#include <maya/MFnDirectionManip.h>
#include <maya/MFnNumericData.h>

#include "HostState.h"
#include "graph/Node.h"
#include "manip/ManipState.h"

#include <algorithm>

namespace wfhost {

namespace {

// A manipulator value from what a plug-to-manipulator callback returned: a number, or numeric data.
bool valueOf(const MManipData& data, MVector& value) {
    // A plain number goes into x alone, so 2.5 becomes (2.5, 0, 0). Anything else must be numeric
    // data readable as three doubles, or `value` is left alone.
    if (data.isSimple()) {
        value = MVector(data.asDouble(), 0.0, 0.0);
        return true;
    }
    MFnNumericData numbers(data.asMObject());
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (numbers.getData3Double(x, y, z)) {
        value = MVector(x, y, z);
        return true;
    }
    return false;
}

} // namespace

bool inManipConnectTable(const MTypeId& typeId) {
    return std::ranges::find(manipConnectTable(), typeId.id()) != manipConnectTable().end();
}

// Returns null and fills `error` when any step fails. The node must be alive and its type id must
// be in the connect table; the container type is then found purely by name, so a type "foo" needs
// a registered container type "fooManip".
std::unique_ptr<ManipSession> ManipSession::show(const MObject& node, std::string& error) {
    const auto* target = objectAs<Node>(node);
    const auto& table = manipConnectTable();
    if (target == nullptr || !target->alive() ||
        std::find(table.begin(), table.end(), target->nodeClass().typeId.id()) == table.end()) {
        error = "the node's type has no manipulator";
        return nullptr;
    }
    const std::string typeName = target->nodeClass().typeName + "Manip";
    const auto containerClass = HostState::get().types.findNode(typeName);
    if (!containerClass || containerClass->kind != MPxNode::kManipContainer) {
        error = "no manipulator container type is called \"" + typeName + "\"";
        return nullptr;
    }
    std::unique_ptr<ManipSession> session(new ManipSession());
    session->container_ = std::make_shared<Node>(containerClass, typeName + "1");
    // The cast confirms that the user object really is a container, which container() later takes
    // for granted with its static_cast.
    if (!session->container_->construct() ||
        dynamic_cast<MPxManipContainer*>(session->container_->user()) == nullptr) {
        error = "the manipulator container cannot be made";
        return nullptr;
    }
    MPxManipContainer& container = session->container();
    // The children come first so that their places in `values` exist by the time
    // connectToDependNode runs, as callbacks registered for missing places are dropped.
    MStatus status = container.createChildren();
    if (status) {
        status = container.connectToDependNode(node);
    }
    if (!status) {
        error = "the manipulator container does not take the node";
        return nullptr;
    }
    // Replaces the default start points and directions with what the plugs hold. The result is
    // ignored: if a callback gives nothing usable, the default stays and the session is still
    // shown.
    session->refresh();
    return session;
}

ManipSession::~ManipSession() {
    // The user object can be missing when show gives up after a failed construct, and container()
    // would then dereference null.
    if (container_ && container_->user() != nullptr) {
        // The children refer to the container node; they go first.
        container().manipState().children.clear();
    }
}

MPxManipContainer& ManipSession::container() const {
    return *static_cast<MPxManipContainer*>(container_->user());
}

MDagPath ManipSession::containerPath() const {
    return MDagPath(container_);
}

// Names are not made unique among the children, so the first match in the order of creation is
// returned, or an empty path if there is none.
MDagPath ManipSession::manip(const MString& name) const {
    for (const auto& child : container().manipState().children) {
        if (MFnDirectionManip(child->handle()).name() == name) {
            return MDagPath(child);
        }
    }
    return MDagPath();
}

// Sets one place in `values`, so index 1 is the first manipulator's direction. Every
// manipulator-to-plug callback then runs, not just those concerned with that index, because the
// list does not record which values a callback reads.
MStatus ManipSession::drag(unsigned manipIndex, const MVector& value) {
    ManipState& state = container().manipState();
    if (manipIndex >= state.values.size()) {
        return MS::kInvalidParameter;
    }
    state.values[manipIndex] = value;
    MStatus result;
    for (unsigned index = 0; index < state.manipToPlug.size(); ++index) {
        // The pair is copied out, so plug and callback stay valid even if the callback registers
        // another one and the list reallocates.
        auto [plug, callback] = state.manipToPlug[index];
        const MManipData data = (container().*callback)(index);
        const MStatus written =
            data.isSimple() ? plug.setValue(data.asDouble()) : plug.setValue(data.asMObject());
        // One failed write does not stop the others; the last failure is the one reported.
        if (!written) {
            result = written;
        }
    }
    // Runs even after a failed write, so the manipulators go back to what the plugs really hold
    // and do not keep the dragged value. A write failure still takes precedence in the result.
    const MStatus refreshed = refresh();
    return result ? refreshed : result;
}

// Each callback receives the index of the value it supplies. When one returns unusable data, that
// place keeps its old value, the remaining callbacks still run, and the whole call reports
// failure.
MStatus ManipSession::refresh() {
    ManipState& state = container().manipState();
    MStatus result;
    for (const auto& [index, callback] : state.plugToManip) {
        MVector value;
        if (valueOf((container().*callback)(index), value)) {
            state.values[index] = value;
        } else {
            result = MS::kFailure;
        }
    }
    return result;
}

DrawCapture ManipSession::draw(M3dView::DisplayStatus status) {
    M3dView view;
    const MDagPath path = containerPath();
    // The container draws inside the callable given to captureDrawing, which supplies the result.
    return captureDrawing([&] { container().draw(view, path, M3dView::kWireFrame, status); });
}

} // namespace wfhost
