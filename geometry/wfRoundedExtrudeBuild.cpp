// The shell of the rounded extrude node: two layers of the input and a half-circle rim on each boundary loop.
#include "geometry/wfRoundedExtrude.h"

#include <maya/MColor.h>
#include <maya/MFloatArray.h>
#include <maya/MFnMesh.h>
#include <maya/MItMeshPolygon.h>
#include <maya/MItMeshVertex.h>
#include <maya/MPointArray.h>

#include <cmath>
#include <numbers>

namespace {

// Builds the shell as flat arrays of points, faces and UVs and hands them to Maya in one create
// call. The layer points come first, with the two copies of input vertex i at 2i and 2i + 1, and
// the input UVs are interleaved the same way, so faces can compute their ids without a lookup
// table. Rim points and UVs are then appended behind them, loop by loop. RimBuilder reads the
// layer points and grows the same arrays, so the layers must be in place before it starts.
MVector unit(const MVector& v) {
    return v * v > 1e-20 ? v / v.length() : v;
}

// The faces of the output with their UV assignment; a face whose corners lack UVs gets none.
struct Faces {
    MIntArray counts;
    MIntArray vertices;
    MIntArray uvCounts;
    MIntArray uvIds;

    void add(const std::vector<int>& corners, const std::vector<int>& uvs) {
        counts.append(static_cast<int>(corners.size()));
        for (const int corner : corners) {
            vertices.append(corner);
        }
        // A face without UVs still gets an entry of zero, because assignUVs expects one count for
        // each face.
        uvCounts.append(static_cast<int>(uvs.size()));
        for (const int uv : uvs) {
            uvIds.append(uv);
        }
    }
};

// The front copy of each vertex at 2i, the back copy at 2i + 1, the back one moved along the normal by the
// offset times the vertex's grey level.
MPointArray layerPoints(const MObject& mesh, double offset) {
    MPointArray points;
    for (MItMeshVertex vertex(mesh); !vertex.isDone(); vertex.next()) {
        MVector normal;
        vertex.getNormal(normal, MSpace::kObject);
        const MPoint position = vertex.position(MSpace::kObject);
        // A vertex without colour takes the full offset.
        double grey = 1.0;
        if (vertex.hasColor()) {
            MColor colour;
            vertex.getColor(colour);
            grey = static_cast<double>(colour.r + colour.g + colour.b) / 3.0;
        }
        points.append(position);
        // With an offset of -0.01 and a grey level of 0.5, the back copy lies 0.005 against the
        // normal.
        points.append(position + offset * grey * normal);
    }
    return points;
}

// Emits two faces per polygon. A triangle on vertices 4, 7, 9 becomes the front face 8, 14, 18 and
// the back face 19, 15, 9, whose reversed order makes it face the other way.
void addLayerFaces(const MObject& mesh, Faces& faces) {
    for (MItMeshPolygon polygon(mesh); !polygon.isDone(); polygon.next()) {
        MIntArray corners;
        polygon.getVertices(corners);
        const std::size_t k = corners.length();
        std::vector<int> front(k);
        std::vector<int> back(k);
        std::vector<int> frontUVs(k);
        std::vector<int> backUVs(k);
        bool mapped = true;
        for (std::size_t i = 0; i < k; ++i) {
            int uv = -1;
            // The lookup stands first so that it runs for each corner, and the trailing term makes
            // a single missing UV stick for the whole polygon.
            mapped = polygon.getUVIndex(static_cast<int>(i), uv) && uv >= 0 && mapped;
            front[i] = 2 * corners[static_cast<unsigned>(i)];
            back[k - 1 - i] = front[i] + 1;
            frontUVs[i] = 2 * uv;
            backUVs[k - 1 - i] = 2 * uv + 1;
        }
        faces.add(front, mapped ? frontUVs : std::vector<int>());
        faces.add(back, mapped ? backUVs : std::vector<int>());
    }
}

// The point and UV ids of one rim column, from the front copy over the rim points to the back copy.
struct Column {
    std::vector<int> points;
    std::vector<int> uvs;
};

// Holds references to the caller's arrays, so what it appends ends up in the arrays given to the
// output mesh.
struct RimBuilder {
    MPointArray& points;
    MFloatArray& u;
    MFloatArray& v;
    int segments;
    // The v at which the next loop's strip starts; addLoop lowers it after each loop so that the
    // strips do not overlap.
    float band = 0.0f;

    int addUV(float uValue, float vValue) {
        u.append(uValue);
        v.append(vValue);
        return static_cast<int>(u.length()) - 1;
    }

    // Sweeps a half circle from the front copy to the back copy, with the thickness vector as its
    // diameter. With two segments the single inner point sits at 90 degrees: halfway along the
    // thickness and half its length outwards.
    Column column(int vertex, int previous, int next, float uValue, float firstRimV) {
        const MPoint front = points[static_cast<unsigned>(2 * vertex)];
        const MVector thickness = points[static_cast<unsigned>(2 * vertex + 1)] - front;
        const MVector in = front - points[static_cast<unsigned>(2 * previous)];
        const MVector onward = points[static_cast<unsigned>(2 * next)] - front;
        // Each cross product is perpendicular to one adjoining edge and to the thickness.
        // Normalizing both before adding gives the two edges equal weight whatever their lengths;
        // a zero sum stays zero, and the rim points then lie on the straight line between the
        // copies.
        const MVector out = unit(unit(in ^ thickness) + unit(onward ^ thickness));
        Column result;
        result.points.push_back(2 * vertex);
        // The end points are shared with the layers, but they get UVs of their own, which keeps
        // the rim strip apart from the layers in UV space.
        result.uvs.push_back(addUV(uValue, band));
        // The v of each rim point steps down in single precision, as the band layout expects.
        float rimV = firstRimV;
        const double step = std::numbers::pi / segments;
        // Only the inner points are made here, one fewer than the segments. One segment makes
        // none, leaving a flat rim.
        for (int k = 1; k < segments; ++k) {
            const double angle = step * k;
            points.append(front + ((1.0 - std::cos(angle)) / 2.0) * thickness +
                          (thickness.length() / 2.0) * std::sin(angle) * out);
            result.points.push_back(static_cast<int>(points.length()) - 1);
            result.uvs.push_back(addUV(uValue, rimV));
            rimV -= 0.01f;
        }
        result.points.push_back(2 * vertex + 1);
        // With a band of 0 and five segments, the column's v values run 0, -0.01, -0.02, -0.03,
        // -0.04 and, here, -0.05.
        result.uvs.push_back(addUV(uValue, rimV));
        return result;
    }

    void addLoop(const std::vector<int>& loop, Faces& faces) {
        const std::size_t n = loop.size();
        const float firstRimV = band - 0.01f;
        float uValue = -1.0f;
        std::vector<Column> columns;
        for (std::size_t j = 0; j < n; ++j) {
            // Column j stands on the loop's vertex j + 1, between its two neighbours. In a loop of
            // four, the last column stands on entry 0, between entries 3 and 1.
            columns.push_back(column(loop[(j + 1) % n], loop[j], loop[(j + 2) % n], uValue, firstRimV));
            uValue += 0.01f;
        }
        // The last v appended belongs to the back end of the last column, so a first loop ending
        // at -0.05 puts the next strip's start at -0.06.
        band = v[v.length() - 1] - 0.01f;
        for (std::size_t l = 0; l < n; ++l) {
            const Column& left = columns[l];
            // The wrap joins the last column to the first and closes the rim.
            const Column& right = columns[(l + 1) % n];
            for (int m = 0; m < segments; ++m) {
                faces.add({left.points[m], right.points[m], right.points[m + 1], left.points[m + 1]},
                          {left.uvs[m], right.uvs[m], right.uvs[m + 1], left.uvs[m + 1]});
            }
        }
    }
};

} // namespace

MStatus wfRoundedExtrude::buildRoundedExtrusion(double offset, int subdivision, const MObject& mesh,
                                                MObject& data) {
    std::vector<std::vector<int>> loops;
    if (findBoundaryLoops(mesh, loops) == 0) {
        return MS::kSuccess;
    }
    MPointArray points = layerPoints(mesh, offset);
    MFloatArray inputU;
    MFloatArray inputV;
    MFnMesh(mesh).getUVs(inputU, inputV);
    MFloatArray u;
    MFloatArray v;
    // Front UVs land at 2j and back UVs at 2j + 1, the numbering addLayerFaces relies on; the back
    // layer's are moved one unit left in u.
    for (unsigned j = 0; j < inputU.length() && j < inputV.length(); ++j) {
        u.append(inputU[j]);
        v.append(inputV[j]);
        u.append(inputU[j] - 1.0f);
        v.append(inputV[j]);
    }
    Faces faces;
    addLayerFaces(mesh, faces);
    // Anything below 2 becomes one segment, which also keeps the division by the segment count in
    // column valid.
    RimBuilder rim{points, u, v, subdivision < 2 ? 1 : subdivision};
    for (const std::vector<int>& loop : loops) {
        rim.addLoop(loop, faces);
    }
    MFnMesh output;
    output.create(static_cast<int>(points.length()), static_cast<int>(faces.counts.length()), points,
                  faces.counts, faces.vertices, u, v, data);
    // create takes the UV values only as a list; this call ties them to the face corners.
    output.assignUVs(faces.uvCounts, faces.uvIds);
    return MS::kSuccess;
}
