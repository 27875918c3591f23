// Tells the user that a node named a vertex its cloth does not have.
#include "nodes/solver/IndexWarnings.h"

#include <maya/MFnDependencyNode.h>
#include <maya/MGlobal.h>

void warnIndexOutsideCloth(const MObject& node, int index, const MObject& cloth, int vertexCount) {
    MGlobal::displayWarning(MFnDependencyNode(node).name() + ": vertex " + index + " is not one of the " +
                            vertexCount + " vertices of " + MFnDependencyNode(cloth).name() +
                            "; it is left out");
}
