// Box and floor collider records for the contact tests, and their moves.
#include "tests/solver/ColliderMeshes.h"

#include <cmath>

ColliderInput boxCollider(const double (&center)[3], const double (&half)[3]) {
    std::vector<double> points;
    for (int k = 0; k < 8; ++k) {
        for (int a = 0; a < 3; ++a) {
            points.push_back(center[a] + ((k >> a) & 1 ? half[a] : -half[a]));
        }
    }
    // Corner k has bit 0 for +x, bit 1 for +y, bit 2 for +z.
    return colliderFromMesh(points, {0, 4, 6, 0, 6, 2,   // -x
                                     1, 3, 7, 1, 7, 5,   // +x
                                     0, 1, 5, 0, 5, 4,   // -y
                                     2, 6, 7, 2, 7, 3,   // +y
                                     0, 2, 3, 0, 3, 1,   // -z
                                     4, 5, 7, 4, 7, 6}); // +z
}

ColliderInput floorCollider(double y, double x0, double z0, double x1, double z1) {
    return colliderFromMesh({x0, y, z0, x1, y, z0, x1, y, z1, x0, y, z1}, {0, 2, 1, 0, 3, 2});
}

void translate(ColliderInput& collider, const double (&offset)[3]) {
    for (std::size_t k = 0; k < collider.points.size(); ++k) {
        collider.points[k] += offset[k % 3];
    }
}

void turnAboutVertical(ColliderInput& collider, double cx, double cz, double angle) {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    for (std::size_t k = 0; k < collider.points.size(); k += 3) {
        const double x = collider.points[k] - cx;
        const double z = collider.points[k + 2] - cz;
        collider.points[k] = cx + c * x - s * z;
        collider.points[k + 2] = cz + s * x + c * z;
    }
}
