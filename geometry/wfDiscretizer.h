#pragma once

#include "geometry/wfStitcher.h"
#include "solver/MeshGeometry.h"

#include <maya/MIntArray.h>
#include <maya/MObjectArray.h>
#include <maya/MPlug.h>
#include <maya/MPoint.h>
#include <maya/MPointArray.h>
#include <maya/MPxNode.h>
#include <maya/MTypeId.h>

#include <vector>

// The dependency node that turns a garment's sewing patterns and seams into one sewn triangle mesh.
class wfDiscretizer : public MPxNode {
public:
    static const MTypeId id;
    // The most boundary points one curve may get: far past any garment, and the triangulation of a
    // panel stays within memory.
    static constexpr double kMaxCurvePoints = 1'000'000.0;

    static MObject inputPattern;
    static MObject inputSeam;
    static MObject inputProperty;
    static MObject compatibleTessellation;
    static MObject resolution;
    static MObject output;
    static MObject curveName;
    static MObject curveVertices;
    static MObject curveVeritcesInfoArray;

    ~wfDiscretizer() override = default;
    static void* creator();
    static MStatus initialize();
    MStatus compute(const MPlug& plug, MDataBlock& block) override;

    // The whole discretization: reads the patterns and seams connected to the three plugs, tessellates,
    // sews and fills `meshGeometry`; publishes the curves on `curveInfo`. Failure when no pattern can be
    // used, a curve's point count passes kMaxCurvePoints or a panel cannot be triangulated; then neither
    // the record nor `curveInfo` is written.
    static MStatus discretizePatterns(const MPlug& patterns, const MPlug& seams, MPlug& curveInfo,
                                      int resolution, MeshGeometry& meshGeometry,
                                      bool compatibleTessellation);

    // Tessellates one pattern, its curves in loop order with one point count (at least 1) per curve, into
    // the empty `stitcher`. False, with the stitcher possibly partly filled, when the counts do not match the
    // curves, a count is below 1, a setting is not a finite number or the triangulation fails.
    static bool triangulatePattern(const MObjectArray& curves, MIntArray counts, wfStitcher& stitcher,
                                   double uvAngle, double uScale, double vScale, int flipNormal,
                                   int compatibleTessellation, int patternId);
    // Appends `count` points of the curve at equal arc length, from the end nearer to `previousEnd` (from
    // its start when `outline` is empty), its far end left out; returns that far end. `areaBound` becomes
    // 0.6 x (length / count)². The curve itself is never changed.
    static MPoint sampleBoundaryCurve(const MObject& curve, MPointArray& outline, int count,
                                      const MPoint& previousEnd, double& areaBound);
    // Fills the mesh record from the sewn stitcher: positions, triangles, weld pairs, UVs, pattern ids,
    // edges, face pairs with the seam values as rest angles, triangle edges and rest modes.
    static void stitchedMeshToMeshGeometry(const wfStitcher& stitcher, MeshGeometry& meshGeometry);
};
