#pragma once

#include <maya/M3dView.h>
#include <maya/MDagPath.h>
#include <maya/MObject.h>
#include <maya/MPxManipContainer.h>
#include <maya/MTypeId.h>

#include <wfhost/DrawCapture.h>

#include <memory>
#include <string>

namespace wfhost {

class Node;

// Whether nodes of the type show a manipulator container (MPxManipContainer::addToManipConnectTable).
bool inManipConnectTable(const MTypeId& typeId);

// The viewport's part in a manipulator's life, for tests and the command line: show a node's container
// (MPxManipContainer tells the steps), drag its manipulators, redraw it. The container lives as long as
// the session.
class ManipSession {
public:
    // Null, with the reason in `error`, when the node's type is not in the connect table, no container type
    // is named after it, or the container refuses the node.
    static std::unique_ptr<ManipSession> show(const MObject& node, std::string& error);
    ~ManipSession();
    ManipSession(const ManipSession&) = delete;
    ManipSession& operator=(const ManipSession&) = delete;

    MPxManipContainer& container() const;
    MDagPath containerPath() const;
    // The child manipulator with this name; an invalid path when there is none.
    MDagPath manip(const MString& name) const;

    // Sets a manipulator value as a drag does, writes every manipulator-to-plug callback's result into its
    // plug (a number, or a data object such as three doubles), then reads the plugs back into the
    // manipulators.
    MStatus drag(unsigned manipIndex, const MVector& value);
    // Reads the plugs into the manipulators through the plug-to-manipulator callbacks.
    MStatus refresh();
    DrawCapture draw(M3dView::DisplayStatus status = M3dView::kActive);

private:
    ManipSession() = default;

    std::shared_ptr<Node> container_;
};

} // namespace wfhost
