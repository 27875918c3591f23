#pragma once

#include "solver/MeshGeometry.h"
#include "solver/StateSequence.h"

#include <maya/MBoundingBox.h>
#include <maya/MFloatArray.h>
#include <maya/MIntArray.h>
#include <maya/MPointArray.h>

#include <span>

// The host-side geometry of one cloth, or of all cloths of one solver merged: what the nodes need to draw
// and output the cloth. Filled from a mesh record; simulation results reach it as flat positions or as a
// state sequence sampled at the evaluated time, and every setter re-applies the weld pairs and recomputes
// the bounding box. Owned by value by its node and never copied.
struct ClothMeshRecord {
    ClothMeshRecord() = default;
    ClothMeshRecord(const ClothMeshRecord&) = delete;
    ClothMeshRecord& operator=(const ClothMeshRecord&) = delete;

    // Replaces the geometry by the given one. Refused, with nothing changed, for a null record or one that
    // fails the structural check. The bounds are left for computeBoundingBox.
    bool loadFromMeshGeometry(const MeshGeometry* geometry);

    MBoundingBox computeBoundingBox();
    MBoundingBox boundingBox() const { return bounds; }

    // The vertex the given one takes its position from, following the weld pairs from the last to the first.
    int resolveWeldedVertex(int vertex) const;

    // Sets every point from x, y, z per vertex; ignored unless the array holds at least 3n values.
    void setPoints(std::span<const double> xyz);
    // Sets every point from the positions of the sequence sampled at 1 - fraction (0 gives its last state).
    // A sample too short for the points is reported and changes nothing.
    void setPointsFromSequence(const StateSequence& sequence, double fraction);
    // As setPointsFromSequence for the listed vertices only; vertices outside the points or the sample are
    // passed over. The welds and bounds are brought up to date in every case.
    void setSelectedPointsFromSequence(const StateSequence& sequence, double fraction,
                                       const MIntArray& vertices);

    // The rest shape mode of the first triangle: 0 for a cloth from sewing patterns, 1 to 4 from a host mesh.
    int mode = 0;
    MPointArray points;
    // Room for the vertices that lie on an edge, filled when the compact mesh is output.
    MPointArray compactPoints;
    MIntArray triangles;
    // The triangles over the compact vertex numbers of vertexRemap.
    MIntArray compactTriangles;
    MIntArray triangleCounts;
    MIntArray polygonVertices;
    MIntArray polygonCounts;
    MFloatArray u;
    MFloatArray v;
    MIntArray uvIds;
    MIntArray uvCounts;
    // Pairs of the removed vertex and the kept vertex whose position it takes.
    MIntArray welds;
    MIntArray trianglePattern;
    // Per vertex: -1 for a vertex on no edge, otherwise its number among those that are.
    MIntArray vertexRemap;
    MBoundingBox bounds;

private:
    void applyWelds();
    void compactVertices(const MeshGeometry& geometry);
};
