// The command that tells whether curves are straight and parallel.
#include "plugin/wfCheckParallelCurves.h"

#include "geometry/StraightCurve.h"

#include <maya/MDagPath.h>
#include <maya/MSelectionList.h>
#include <maya/MStringArray.h>

#include <vector>

namespace {

constexpr double kParallelTolerance = 0.1;

// Resolves the names through one selection list, then reads that list by its own length: a name
// may add nothing or, as a pattern, several objects, so positions in the result need not match
// positions in `names`.
std::vector<MDagPath> shapesNamed(const MStringArray& names) {
    MSelectionList list;
    for (unsigned i = 0; i < names.length(); ++i) {
        list.add(names[i]);
    }
    std::vector<MDagPath> shapes;
    for (unsigned i = 0; i < list.length(); ++i) {
        MDagPath path;
        if (list.getDagPath(i, path) && path.extendToShape()) {
            shapes.push_back(path);
        }
    }
    return shapes;
}

bool straightAndParallel(const std::vector<MDagPath>& curves) {
    MVector first;
    // The first curve's chord becomes the reference direction. No curves gives false; a single
    // straight curve gives true.
    if (curves.empty() || !isStraightCurve(curves.front(), first)) {
        return false;
    }
    for (std::size_t k = 1; k < curves.size(); ++k) {
        MVector chord;
        // isStraightCurve must run first, since it fills the chord that isParallel reads.
        // Comparing with the first curve, not the previous one, keeps small deviations from adding
        // up along the list.
        if (!isStraightCurve(curves[k], chord) || !chord.isParallel(first, kParallelTolerance)) {
            return false;
        }
    }
    return true;
}

} // namespace

void* wfCheckParallelCurves::creator() {
    return new wfCheckParallelCurves();
}

MStatus wfCheckParallelCurves::doIt(const MArgList& arguments) {
    unsigned index = 0;
    MStatus status;
    // asStringArray takes its index by reference, hence the named variable.
    const MStringArray names = arguments.asStringArray(index, &status);
    if (arguments.length() != 1 || !status) {
        return MS::kFailure;
    }
    setResult(straightAndParallel(shapesNamed(names)));
    return MS::kSuccess;
}
