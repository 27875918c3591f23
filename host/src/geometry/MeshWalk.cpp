/*
 * Builds the list of element indices that a mesh iterator steps through, and moves the position
 * within it. The constructor resolves the component against the mesh once; afterwards only the
 * position changes. The list must stay ascending, because setIndex finds elements by binary
 * search.
 */
#include "geometry/MeshWalk.h"

#include "geometry/ComponentObject.h"
#include "values/StatusOut.h"

#include <algorithm>

namespace wfhost {

namespace {

int elementCount(const PolyMesh& mesh, MeshElement element) {
    switch (element) {
    case MeshElement::Vertex:
        return mesh.numVertices();
    case MeshElement::Edge:
        return mesh.numEdges();
    case MeshElement::Polygon:
        break;
    }
    return mesh.numPolygons();
}

MFn::Type componentKind(MeshElement element) {
    switch (element) {
    case MeshElement::Vertex:
        return MFn::kMeshVertComponent;
    case MeshElement::Edge:
        return MFn::kMeshEdgeComponent;
    case MeshElement::Polygon:
        break;
    }
    return MFn::kMeshPolygonComponent;
}

} // namespace

MeshWalk::MeshWalk(MeshSource source, MeshElement element, const MObject& component, MStatus* status)
    : source_(std::move(source)) {
    const auto* elements = objectAs<ComponentObject>(component);
    // A null component means the whole mesh. A component that is not null must be a component
    // object of the kind that matches the element.
    if (!source_.valid() ||
        (!component.isNull() && (elements == nullptr || !component.hasFn(componentKind(element))))) {
        // Dropping the source makes it invalid, and the index list is still empty, so a failed
        // walk is done at once.
        source_ = MeshSource();
        setStatus(status, MS::kInvalidParameter);
        return;
    }
    const int total = elementCount(*source_.mesh, element);
    if (elements == nullptr) {
        indices_.resize(total);
        for (int i = 0; i < total; ++i) {
            indices_[i] = i;
        }
    } else {
        // With 8 vertices, a component holding 2, 7 and 9 gives the walk 2 and 7. Filtering keeps
        // the component's order.
        std::copy_if(elements->elements().begin(), elements->elements().end(), std::back_inserter(indices_),
                     [&](int index) { return index < total; });
    }
    setStatus(status, MS::kSuccess);
}

MStatus MeshWalk::setIndex(int index, int& previous) {
    // The old index is reported even when the move fails, and is -1 if the walk was done. A failed
    // move leaves the position alone.
    previous = this->index();
    const auto found = std::lower_bound(indices_.begin(), indices_.end(), index);
    if (found == indices_.end() || *found != index) {
        return MS::kInvalidParameter;
    }
    position_ = static_cast<std::size_t>(found - indices_.begin());
    return MS::kSuccess;
}

MeshWalk walkOf(const MObject& meshOrData, MeshElement element, MStatus* status) {
    return MeshWalk(meshSource(meshOrData), element, MObject(), status);
}

MeshWalk walkOf(const MDagPath& path, const MObject& component, MeshElement element, MStatus* status) {
    return MeshWalk(meshSource(path), element, component, status);
}

} // namespace wfhost
