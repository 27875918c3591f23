// The solid-contact term: the collider contacts that the handler recorded at the end of the last step
// become one-sided springs that hold the cloth at 0.99 of the contact distance from the moving collider,
// with friction against the collider's own motion for cloth vertices.
//
// What CalcSolidContact adds for each cloth vertex (all in this file):
//   its contacts: priority filter, contact state, springs and friction   addVertexContactsOf
//   its shares of triangle contacts with collider points                 addSpreadShare
//   its shares of edge contacts with collider edges                      addSpreadShare
#include "solver/ClothSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/ParallelLoops.h"
#include "solver/forces/Matrix3Helpers.h"

namespace {

// What a spring needs of its contact's collider element: the element's normal and the collider's motion
// over the step at the contact point. The priority and the friction are asked apart, so that a contact
// turned away by its priority, or a spring that has no friction, never computes what it does not use.
struct ContactSide {
    Vector3 normal;
    Vector3 motion;
};

double colliderPriority(const ColliderSet& set, const bary& contact) {
    switch (contact.kind) {
    case kColliderTriangle:
        return set.trianglePriority(contact.element);
    case kColliderEdge:
        return set.edgePriority(contact.element);
    default:
        return set.vertexPriority(contact.element);
    }
}

ContactSide colliderSide(const ColliderSet& set, const bary& contact) {
    ContactSide side;
    const double* w = contact.weight;
    switch (contact.kind) {
    case kColliderTriangle: {
        const int* corner = &set.triangles[3 * contact.element];
        side.normal = set.triangleNormal(contact.element);
        for (int k = 0; k < 3; ++k) {
            side.motion += w[k] * set.displacement(corner[k]);
        }
        break;
    }
    case kColliderEdge: {
        const int* end = &set.edges[2 * contact.element];
        side.normal = set.edgeNormal(contact.element);
        for (int k = 0; k < 2; ++k) {
            side.motion += w[k] * set.displacement(end[k]);
        }
        break;
    }
    default:
        side.normal = set.vertexNormal(contact.element);
        side.motion = set.displacement(contact.element);
        break;
    }
    return side;
}

// The friction at the contact point: the points' friction values by the contact's weights, scaled by the
// collider's own.
double colliderFriction(const ColliderSet& set, const bary& contact) {
    const double* w = contact.weight;
    double friction = 0.0;
    switch (contact.kind) {
    case kColliderTriangle: {
        const int* corner = &set.triangles[3 * contact.element];
        for (int k = 0; k < 3; ++k) {
            friction += w[k] * set.frictionValues[corner[k]];
        }
        return friction * set.entries[set.triangleCollider[contact.element]].friction;
    }
    case kColliderEdge: {
        const int* end = &set.edges[2 * contact.element];
        for (int k = 0; k < 2; ++k) {
            friction += w[k] * set.frictionValues[end[k]];
        }
        return friction * set.entries[set.edgeCollider[contact.element]].friction;
    }
    default:
        return set.frictionValues[contact.element] *
               set.entries[set.vertexCollider[contact.element]].friction;
    }
}

// How far the cloth sits inside 0.99 of the contact distance once the collider has made its move.
double gapOf(const bary& contact, const ContactSide& side) {
    return 0.99 * contact.thickness - contact.distance + dot(side.motion, side.normal);
}

Vector3 forceAt(const std::vector<double>& force, int v) {
    return Vector3::at(force.data(), v);
}

// A contact holds the cloth while the other forces press it against the collider, and pushes it out
// whenever it sits closer than its rest distance: a collider that moves into a cloth at rest, whose forces
// happen to balance, must not pass through it.
bool springActs(double gap, const Vector3& normal, const Vector3& force) {
    return dot(normal, force) < 0.0 || gap > 0.0;
}

void addForce(std::vector<double>& force, int v, const Vector3& f) {
    force[3 * v] += f.x;
    force[3 * v + 1] += f.y;
    force[3 * v + 2] += f.z;
}

bool allHeld(const std::vector<std::int8_t>& flags, const int* vertices, int count) {
    for (int k = 0; k < count; ++k) {
        if (flags[vertices[k]] != 1) {
            return false;
        }
    }
    return true;
}

// The contacts of a cloth triangle with collider points, or of a cloth edge with collider edges: each
// contact's spring is spread over the element's `count` vertices by the contact's weights on the element;
// no friction and no contact state. A contact is dropped when any of the vertices accepted a higher
// priority. Only the share of vertex q is added here: each vertex gathers the shares of the elements
// around it, so that no two threads ever add to one vertex.
void addSpreadShare(ClothSolver& solver, const int* vertices, int count, const Array<bary>& contacts, int q) {
    if (contacts.count() == 0 || allHeld(solver.constraintFlag, vertices, count)) {
        return;
    }
    const double kappa = solver.parameters.sharpFeatureForce;
    const double stiffness = kappa * solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor;
    double highest = 0.0;
    for (int c = 0; c < count; ++c) {
        highest = std::max(highest, solver.handler.vertexPriorityMax[vertices[c]]);
    }
    const double massDamping = 0.125 * solver.timeStep * std::sqrt(kappa * solver.materials.mass[q]);
    for (int k = 0; k < contacts.count(); ++k) {
        const bary& contact = contacts.items()[k];
        if (highest > colliderPriority(solver.colliders, contact)) {
            continue;
        }
        const ContactSide side = colliderSide(solver.colliders, contact);
        const Vector3& n = side.normal;
        const double g = gapOf(contact, side);
        for (int c = 0; c < count; ++c) {
            if (vertices[c] != q || !springActs(g, n, forceAt(solver.force, q))) {
                continue;
            }
            const double w = contact.weight[c];
            addForce(solver.force, q, w * (kappa * g * n));
            const double damping = w * stiffness + massDamping;
            matrix3AddTo(solver.diagonalBlocks[q], matrix3Scale(damping, outerProduct(n, n)));
            solver.inSystem[q] = 1;
        }
    }
}

// A vertex's contacts with collider elements of no lower priority than the highest it accepted: its contact
// state, its mean contact friction, and a spring with friction for each. The kept contacts are picked out
// twice, once for the mean friction and once for the springs, so that no thread needs a list of its own.
void addVertexContactsOf(ClothSolver& solver, int i) {
    std::fill_n(&solver.contactCorrection[3 * i], 3, 0.0);
    if (solver.constraintFlag[i] == 1) {
        return;
    }
    const Array<bary>& contacts = solver.handler.vertexContacts[i];
    const double highest = solver.handler.vertexPriorityMax[i];
    int keptCount = 0;
    double frictionSum = 0.0;
    for (int k = 0; k < contacts.count(); ++k) {
        const bary& contact = contacts.items()[k];
        if (colliderPriority(solver.colliders, contact) >= highest) {
            frictionSum += colliderFriction(solver.colliders, contact);
            ++keptCount;
        }
    }
    if (keptCount == 0) {
        solver.contactState[i] = 0;
        return;
    }
    solver.contactState[i] = 1;
    solver.contactFriction[i] = frictionSum / static_cast<double>(keptCount);
    const double kappa = solver.parameters.sharpFeatureForce;
    const double stiffness = kappa * solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor;
    const double damping = stiffness + 0.25 * solver.timeStep * std::sqrt(solver.materials.mass[i] * kappa);
    for (int k = 0; k < contacts.count(); ++k) {
        const bary& contact = contacts.items()[k];
        if (colliderPriority(solver.colliders, contact) < highest) {
            continue;
        }
        const ContactSide side = colliderSide(solver.colliders, contact);
        const Vector3& n = side.normal;
        const double g = gapOf(contact, side);
        if (!springActs(g, n, forceAt(solver.force, i))) {
            continue;
        }
        addForce(solver.force, i, kappa * g * n);
        const Matrix3 normalPart = outerProduct(n, n);
        matrix3AddTo(solver.diagonalBlocks[i], matrix3Scale(damping, normalPart));
        if (g > 0.0) {
            const double cf = g * kappa * solver.contactFriction[i] * solver.lengthScaleMap[i];
            Matrix3 tangential = scaledIdentity(1.0);
            matrix3AddTo(tangential, matrix3Scale(-1.0, normalPart));
            matrix3AddTo(solver.diagonalBlocks[i], matrix3Scale(solver.dampingCoefficient * cf, tangential));
            // The friction acts on the velocity relative to the collider's own over the step.
            const Vector3 u = Vector3::at(solver.fullSolution.data(), i);
            const Vector3 relative = (cf * solver.dampingCoefficient / 3.0) * (u + 2.0 * side.motion);
            const Vector3 correction = relative - dot(n, relative) * n;
            addForce(solver.contactCorrection, i, correction);
        }
        solver.inSystem[i] = 1;
    }
}

// Vertex q's springs: its own contacts, then its shares of the triangles and of the edges around it in
// index order, the order loops over the elements would add them in.
void addSolidContactsOf(ClothSolver& solver, int q) {
    addVertexContactsOf(solver, q);
    for (const int t : solver.vertexTriangles[q]) {
        addSpreadShare(solver, &solver.triangles[3 * t], 3, solver.handler.triangleContacts[t], q);
    }
    for (const int e : solver.vertexEdges[q]) {
        addSpreadShare(solver, &solver.edges[2 * e], 2, solver.handler.edgeContacts[e], q);
    }
}

} // namespace

// Each vertex writes only its own force, diagonal block, correction and contact state, and reads nothing
// another vertex writes here: the vertices run on every thread in one pass and give the same bits on any
// number of them.
void ClothSolver::CalcSolidContact() {
#pragma omp parallel for schedule(dynamic, 256) if (vertexCount >= kMinParallelCount)
    for (int q = 0; q < vertexCount; ++q) {
        addSolidContactsOf(*this, q);
    }
}
