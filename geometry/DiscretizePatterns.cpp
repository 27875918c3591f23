// The whole discretization of a garment: patterns tessellated into one stitcher, seams sewn, curves
// published, the sewn mesh written into the record.
#include "geometry/wfDiscretizer.h"

#include "geometry/DiscretizerInputs.h"

#include <maya/MFnIntArrayData.h>
#include <maya/MGlobal.h>

#include <algorithm>

namespace {

bool isTessellated(const PatternInput& pattern) {
    return pattern.complete && pattern.curves.length() > 0;
}

bool tessellate(const PatternInput& pattern, int patternId, bool compatibleTessellation,
                wfStitcher& stitcher) {
    return wfDiscretizer::triangulatePattern(pattern.curves, pattern.pointCounts, stitcher, pattern.uvAngle,
                                             pattern.uScale, pattern.vScale, pattern.flipNormal ? 1 : 0,
                                             compatibleTessellation ? 1 : 0, patternId);
}

// Every tessellated pattern in pattern-index order, in one stitcher; false when a panel cannot be
// triangulated.
bool tessellateAll(const std::vector<PatternInput>& patterns, bool compatibleTessellation,
                   wfStitcher& garment) {
    bool first = true;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        if (!isTessellated(patterns[p]))
            continue;
        if (first) {
            if (!tessellate(patterns[p], static_cast<int>(p), compatibleTessellation, garment))
                return false;
            first = false;
            continue;
        }
        wfStitcher piece;
        if (!tessellate(patterns[p], static_cast<int>(p), compatibleTessellation, piece))
            return false;
        garment.addPiece(piece);
    }
    return true;
}

// The global number of curve `curve` of pattern `pattern`: after every curve of the earlier tessellated
// patterns.
int globalCurve(const std::vector<PatternInput>& patterns, int pattern, int curve) {
    int number = curve;
    for (int p = 0; p < pattern; ++p)
        if (isTessellated(patterns[p]))
            number += static_cast<int>(patterns[p].curves.length());
    return number;
}

void sewAll(const DiscretizerInputs& inputs, wfStitcher& garment) {
    for (const SeamInput& seam : inputs.seams) {
        if (!seam.valid) {
            MGlobal::displayWarning(seam.name + " is not a valid seam");
            continue;
        }
        const int a = globalCurve(inputs.patterns, seam.firstPattern, seam.firstCurve);
        const int b = globalCurve(inputs.patterns, seam.secondPattern, seam.secondCurve);
        if (garment.sewSeam(a, b, seam.invert ? 1 : 0, seam.value) < 0)
            MGlobal::displayError(
                seam.name + " caused topological error. Try 'Invert Seam Direction' of the nearby seams");
    }
}

// Each stitcher curve's name and sewn vertex ids on the element of the same logical index.
void publishCurves(const std::vector<PatternInput>& patterns, const wfStitcher& garment, MPlug& curveInfo) {
    std::vector<MString> names;
    for (const PatternInput& pattern : patterns)
        if (pattern.complete)
            names.insert(names.end(), pattern.curveNames.begin(), pattern.curveNames.end());
    for (int k = 0; k < garment.curveCount; ++k) {
        const MPlug element = curveInfo.elementByLogicalIndex(static_cast<unsigned>(k));
        MPlug name = element.child(wfDiscretizer::curveName);
        MPlug vertices = element.child(wfDiscretizer::curveVertices);
        name.setValue(k < static_cast<int>(names.size()) ? names[k] : MString());
        const std::vector<int>& ids = garment.curveVertices[k];
        vertices.setValue(MFnIntArrayData().create(MIntArray(ids.data(), static_cast<unsigned>(ids.size()))));
    }
}

} // namespace

MStatus wfDiscretizer::discretizePatterns(const MPlug& patterns, const MPlug& seams, MPlug& curveInfo,
                                          int resolution, MeshGeometry& meshGeometry,
                                          bool compatibleTessellation) {
    if (patterns.numConnectedElements() == 0)
        return MS::kFailure;
    const DiscretizerInputs inputs = readDiscretizerInputs(patterns, seams, resolution);
    if (inputs.countOutOfRange)
        return MS::kFailure;
    wfStitcher garment;
    if (std::none_of(inputs.patterns.begin(), inputs.patterns.end(), isTessellated) ||
        !tessellateAll(inputs.patterns, compatibleTessellation, garment))
        return MS::kFailure;
    // Before sewing: the UV ids are the unsewn vertex ids, so both sides of a seam keep their own UVs.
    meshGeometry.polygonCounts = garment.faceCounts;
    meshGeometry.polygonVertices = garment.triangles;
    meshGeometry.triangleUVs = garment.triangles;
    sewAll(inputs, garment);
    publishCurves(inputs.patterns, garment, curveInfo);
    stitchedMeshToMeshGeometry(garment, meshGeometry);
    meshGeometry.patternCount = static_cast<int>(inputs.patterns.size());
    return MS::kSuccess;
}
