#pragma once

#include <maya/MArgList.h>
#include <maya/MDagPath.h>
#include <maya/MIntArray.h>
#include <maya/MObject.h>
#include <maya/MPointArray.h>
#include <maya/MString.h>

#include <vector>

// What the selection query commands share: their mode flags, the selected mesh components they read and
// the form of the string they return.
namespace weftrix {

enum class ListMode { Vertices, Edges, AllMeshes };

// The last mode flag among the arguments: "-v" vertices, "-e" edges and, where `allMeshesFlag`, "-s" all
// meshes; vertices when there is none. Other arguments, and ones that are not strings, are ignored.
ListMode listModeOf(const MArgList& arguments, bool allMeshesFlag);

struct MeshComponent {
    MDagPath path;
    MObject component;
};
// The items of the active selection that are meshes with a component (a whole object selected without
// components is left out), in selection order.
std::vector<MeshComponent> selectedMeshComponents();

// The count, then each value after one blank: "3 4 7 9". Numbers are written as the host string writes an
// int or a double, which reads back to the very same value.
MString countedList(const MIntArray& indices);
// The count of points, then x, y and z of each.
MString countedList(const MPointArray& points);

} // namespace weftrix
