// The points and polygons of the host's primitive meshes: plane, sphere and cone.
#include "nodes/PrimitiveMeshes.h"

#include <cmath>
#include <numbers>

namespace wfhost {

namespace {

void addPolygon(PrimitiveMesh& mesh, std::initializer_list<int> corners) {
    mesh.polygonCounts.append(static_cast<int>(corners.size()));
    for (const int corner : corners) {
        mesh.polygonConnects.append(corner);
    }
}

// A ring of `sectors` points of `radius` at height `y`, from +x turning towards -z (anticlockwise seen from
// +y), so that polygons listed along the ring and then upwards face out.
void addRing(PrimitiveMesh& mesh, double radius, double y, int sectors) {
    for (int s = 0; s < sectors; ++s) {
        const double angle = 2.0 * std::numbers::pi * s / sectors;
        mesh.points.append(MPoint(radius * std::cos(angle), y, -radius * std::sin(angle)));
    }
}

// Quads between ring `lower` and the ring above it, both of `sectors` points starting at their first index.
void addBand(PrimitiveMesh& mesh, int lower, int sectors) {
    const int upper = lower + sectors;
    for (int s = 0; s < sectors; ++s) {
        const int next = (s + 1) % sectors;
        addPolygon(mesh, {lower + s, lower + next, upper + next, upper + s});
    }
}

// Triangles joining the ring at `ring` to the point `pole`; `above` tells whether the pole lies above it.
void addFan(PrimitiveMesh& mesh, int ring, int sectors, int pole, bool above) {
    for (int s = 0; s < sectors; ++s) {
        const int next = ring + (s + 1) % sectors;
        if (above) {
            addPolygon(mesh, {ring + s, next, pole});
        } else {
            addPolygon(mesh, {next, ring + s, pole});
        }
    }
}

} // namespace

PrimitiveMesh planeMesh(double width, double height, int columns, int rows) {
    PrimitiveMesh mesh;
    for (int r = 0; r <= rows; ++r) {
        for (int c = 0; c <= columns; ++c) {
            mesh.points.append(MPoint(width * (static_cast<double>(c) / columns - 0.5), 0.0,
                                      height * (0.5 - static_cast<double>(r) / rows)));
        }
    }
    const int stride = columns + 1;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const int corner = r * stride + c;
            addPolygon(mesh, {corner, corner + 1, corner + stride + 1, corner + stride});
        }
    }
    return mesh;
}

PrimitiveMesh sphereMesh(double radius, int sectors, int bands) {
    PrimitiveMesh mesh;
    for (int ring = 1; ring < bands; ++ring) {
        const double polar = std::numbers::pi * ring / bands;
        addRing(mesh, radius * std::sin(polar), -radius * std::cos(polar), sectors);
    }
    const int south = mesh.points.length();
    mesh.points.append(MPoint(0.0, -radius, 0.0));
    mesh.points.append(MPoint(0.0, radius, 0.0));
    addFan(mesh, 0, sectors, south, false);
    for (int ring = 0; ring + 2 < bands; ++ring) {
        addBand(mesh, ring * sectors, sectors);
    }
    addFan(mesh, (bands - 2) * sectors, sectors, south + 1, true);
    return mesh;
}

PrimitiveMesh coneMesh(double radius, double height, int sectors, int bands) {
    PrimitiveMesh mesh;
    for (int ring = 0; ring < bands; ++ring) {
        const double share = static_cast<double>(ring) / bands;
        addRing(mesh, radius * (1.0 - share), height * (share - 0.5), sectors);
    }
    const int apex = mesh.points.length();
    mesh.points.append(MPoint(0.0, 0.5 * height, 0.0));
    for (int ring = 0; ring + 1 < bands; ++ring) {
        addBand(mesh, ring * sectors, sectors);
    }
    addFan(mesh, (bands - 1) * sectors, sectors, apex, true);
    // The base seen from below runs the other way round its ring.
    mesh.polygonCounts.append(sectors);
    for (int s = sectors - 1; s >= 0; --s) {
        mesh.polygonConnects.append(s);
    }
    return mesh;
}

} // namespace wfhost
