/*
 * Translates between selection names and list items. matchSelectionName splits a name at its first
 * dot, matches the part before it against the scene's nodes and turns the part after it into a
 * component on the node's mesh shape. selectionStrings goes the other way and folds element
 * indices back into ranges. Both directions share the table of component names.
 */
#include "selection/SelectionNames.h"

#include <maya/MDagPath.h>
#include <maya/MFnMesh.h>

#include "HostState.h"
#include "dag/DagQueries.h"
#include "geometry/ComponentObject.h"
#include "values/NumberText.h"

namespace wfhost {

namespace {

struct ComponentName {
    const char* name;
    MFn::Type kind;
};
// parseComponent searches this by name and selectionStrings by kind. A kind added here also needs
// a case in elementCount, which counts polygons for anything but vertices and edges.
constexpr ComponentName kComponentNames[] = {
    {"vtx", MFn::kMeshVertComponent}, {"e", MFn::kMeshEdgeComponent}, {"f", MFn::kMeshPolygonComponent}};

bool globMatches(const char* pattern, const char* text) {
    if (*pattern == '\0') {
        return *text == '\0';
    }
    if (*pattern == '*') {
        // The star either ends here or takes one more character and tries again. For "p*e" on
        // "pie", the star first matches nothing, fails on i, takes it, and then e matches e.
        return globMatches(pattern + 1, text) || (*text != '\0' && globMatches(pattern, text + 1));
    }
    // At the end of the text the first comparison fails, so the recursion never steps past the
    // terminator.
    return *text == *pattern && globMatches(pattern + 1, text + 1);
}

// Whether the node's full path ends with the given path ("a|b" or "|a|b"; a leading bar anchors it at the
// top), the last name of which may hold '*'.
bool pathMatches(const Node& node, const std::string& path) {
    // Only the last name is a pattern; the names above it are compared literally.
    const auto bar = path.rfind('|');
    const std::string last = bar == std::string::npos ? path : path.substr(bar + 1);
    if (!globMatches(last.c_str(), node.name().c_str())) {
        return false;
    }
    if (bar == std::string::npos) {
        return true;
    }
    const std::string above = path.substr(0, bar);
    const std::string parentPath = node.dagParent != nullptr ? fullPathOf(*node.dagParent) : std::string();
    if (!above.empty() && above.front() == '|') {
        return parentPath == above;
    }
    // The added bar makes the match start at a whole name: "a|b" fits a node b under "|x|a", but
    // not one under "|x|ba".
    return parentPath.size() > above.size() && parentPath.ends_with("|" + above);
}

// "vtx[3]", "vtx[2:5]": the component's kind and elements; false for anything else.
bool parseComponent(const std::string& text, MFn::Type& kind, int& first, int& last) {
    const auto open = text.find('[');
    // An empty text has no bracket, so the first test also keeps back() from being called on it.
    if (open == std::string::npos || text.back() != ']') {
        return false;
    }
    const std::string name = text.substr(0, open);
    const auto found = std::find_if(std::begin(kComponentNames), std::end(kComponentNames),
                                    [&](const ComponentName& c) { return name == c.name; });
    if (found == std::end(kComponentNames)) {
        return false;
    }
    kind = found->kind;
    // Leaves out both brackets: for "vtx[2:5]", open is 3 and the size 8, so three characters
    // remain, "2:5".
    const std::string range = text.substr(open + 1, text.size() - open - 2);
    const auto colon = range.find(':');
    const auto from = parseInteger(range.substr(0, colon));
    const auto to = colon == std::string::npos ? from : parseInteger(range.substr(colon + 1));
    // The bounds make both casts to int exact and ensure first <= last, which matchSelectionName's
    // loop relies on.
    if (!from || !to || *from < 0 || *to < *from || *to > 0x7FFFFFFF) {
        return false;
    }
    first = static_cast<int>(*from);
    last = static_cast<int>(*to);
    return true;
}

int elementCount(const MDagPath& mesh, MFn::Type kind) {
    const MFnMesh fn(mesh);
    return kind == MFn::kMeshVertComponent
               ? fn.numVertices()
               : (kind == MFn::kMeshEdgeComponent ? fn.numEdges() : fn.numPolygons());
}

} // namespace

std::vector<MSelectionList::Item> matchSelectionName(const std::string& name) {
    const auto dot = name.find('.');
    const std::string path = name.substr(0, dot);
    // Stays kInvalid when the name has no dot, which marks a search for whole nodes in the loop
    // below.
    MFn::Type kind = MFn::kInvalid;
    int first = 0;
    int last = -1;
    if (dot != std::string::npos && !parseComponent(name.substr(dot + 1), kind, first, last)) {
        return {};
    }
    std::vector<MSelectionList::Item> items;
    for (const auto& node : HostState::get().scene.nodes()) {
        if (path.empty() || !pathMatches(*node, path)) {
            continue;
        }
        if (kind == MFn::kInvalid) {
            items.push_back({node->handle(), MObject()});
            continue;
        }
        MDagPath shape;
        // extendToShape() moves the path from a transform to its shape, so the tests after it, and
        // the item built from it, concern the mesh and not the named transform. A range must fit
        // completely: with 8 vertices, [5:8] is refused because 8 is not below the count. One
        // matched node that doesn't fit empties the whole answer, including items already
        // gathered.
        if (!MDagPath::getAPathTo(node->handle(), shape) || !shape.extendToShape() ||
            !shape.hasFn(MFn::kMesh) || last >= elementCount(shape, kind)) {
            return {};
        }
        auto component = std::make_shared<ComponentObject>(kind);
        for (int index = first; index <= last; ++index) {
            component->add(index);
        }
        items.push_back({shape.node(), MObject(component)});
    }
    return items;
}

std::vector<std::string> selectionStrings(const MSelectionList::Item& item) {
    const auto* node = objectAs<Node>(item.node);
    const auto* component = objectAs<ComponentObject>(item.component);
    if (node == nullptr) {
        return {};
    }
    if (component == nullptr) {
        return {node->name()};
    }
    const auto found = std::find_if(std::begin(kComponentNames), std::end(kComponentNames),
                                    [&](const ComponentName& c) { return c.kind == component->apiType(); });
    std::vector<std::string> names;
    const std::vector<int>& elements = component->elements();
    // Each pass takes one run of consecutive indices: elements 0, 1, 2, 5 give "[0:2]" and then
    // "[5]". Runs are found between neighbours in the stored order, and i then jumps past the run.
    for (std::size_t i = 0; i < elements.size();) {
        std::size_t end = i;
        while (end + 1 < elements.size() && elements[end + 1] == elements[end] + 1) {
            ++end;
        }
        std::string range = std::to_string(elements[i]);
        if (end > i) {
            range += ":" + std::to_string(elements[end]);
        }
        names.push_back(node->name() + "." + found->name + "[" + range + "]");
        i = end + 1;
    }
    return names;
}

} // namespace wfhost
