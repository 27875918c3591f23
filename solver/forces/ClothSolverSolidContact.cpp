// The solid-contact term: the collider contacts that the handler recorded at the end of the last step
// become one-sided springs that hold the cloth at 0.99 of the contact distance from the moving collider,
// with friction against the collider's own motion for cloth vertices.
//
// Stages of CalcSolidContact (all in this file):
//   vertex contacts: priority filter, contact state, springs and friction   addVertexSolidContacts
//   triangle contacts with collider points                                  addTriangleSolidContacts
//   edge contacts with collider edges                                       addEdgeSolidContacts
#include "solver/ClothSolver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "solver/forces/Matrix3Helpers.h"

namespace {

// What a contact needs of its collider element: the element's priority and normal, the collider's motion
// over the step at the contact point and the friction there.
struct ContactSide {
    double priority = 0.0;
    Vector3 normal;
    Vector3 motion;
    double friction = 0.0;
};

ContactSide colliderSide(const ColliderSet& set, const bary& contact) {
    ContactSide side;
    const double* w = contact.weight;
    switch (contact.kind) {
    case kColliderTriangle: {
        const int* corner = &set.triangles[3 * contact.element];
        side.priority = set.trianglePriority(contact.element);
        side.normal = set.triangleNormal(contact.element);
        for (int k = 0; k < 3; ++k) {
            side.motion += w[k] * set.displacement(corner[k]);
            side.friction += w[k] * set.frictionValues[corner[k]];
        }
        side.friction *= set.entries[set.triangleCollider[contact.element]].friction;
        break;
    }
    case kColliderEdge: {
        const int* end = &set.edges[2 * contact.element];
        side.priority = set.edgePriority(contact.element);
        side.normal = set.edgeNormal(contact.element);
        for (int k = 0; k < 2; ++k) {
            side.motion += w[k] * set.displacement(end[k]);
            side.friction += w[k] * set.frictionValues[end[k]];
        }
        side.friction *= set.entries[set.edgeCollider[contact.element]].friction;
        break;
    }
    default:
        side.priority = set.vertexPriority(contact.element);
        side.normal = set.vertexNormal(contact.element);
        side.motion = set.displacement(contact.element);
        side.friction =
            set.frictionValues[contact.element] * set.entries[set.vertexCollider[contact.element]].friction;
        break;
    }
    return side;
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
// priority.
void addSpreadSolidContacts(ClothSolver& solver, const int* vertices, int count,
                            const Array<bary>& contacts) {
    if (contacts.count() == 0 || allHeld(solver.constraintFlag, vertices, count)) {
        return;
    }
    const double kappa = solver.parameters.sharpFeatureForce;
    const double stiffness = kappa * solver.stiffnessCoefficient * solver.parameters.consistentDampingFactor;
    double highest = 0.0;
    for (int c = 0; c < count; ++c) {
        highest = std::max(highest, solver.handler.vertexPriorityMax[vertices[c]]);
    }
    for (int k = 0; k < contacts.count(); ++k) {
        const bary& contact = contacts.items()[k];
        const ContactSide side = colliderSide(solver.colliders, contact);
        if (highest > side.priority) {
            continue;
        }
        const Vector3& n = side.normal;
        const double g = gapOf(contact, side);
        const Vector3 f = kappa * g * n;
        for (int c = 0; c < count; ++c) {
            const int q = vertices[c];
            if (!springActs(g, n, forceAt(solver.force, q))) {
                continue;
            }
            const double w = contact.weight[c];
            addForce(solver.force, q, w * f);
            const double damping =
                w * stiffness + 0.125 * solver.timeStep * std::sqrt(kappa * solver.materials.mass[q]);
            matrix3AddTo(solver.diagonalBlocks[q], matrix3Scale(damping, outerProduct(n, n)));
            solver.inSystem[q] = 1;
        }
    }
}

} // namespace

void ClothSolver::CalcSolidContact() {
    addVertexSolidContacts();
    addTriangleSolidContacts();
    addEdgeSolidContacts();
}

void ClothSolver::addVertexSolidContacts() {
    const double kappa = parameters.sharpFeatureForce;
    const double stiffness = kappa * stiffnessCoefficient * parameters.consistentDampingFactor;
    // Kept contacts of one vertex with their collider sides; reused, so the term allocates only when a
    // vertex has more contacts than any before it.
    std::vector<std::pair<const bary*, ContactSide>> kept;
    for (int i = 0; i < vertexCount; ++i) {
        std::fill_n(&contactCorrection[3 * i], 3, 0.0);
        if (constraintFlag[i] == 1) {
            continue;
        }
        const Array<bary>& contacts = handler.vertexContacts[i];
        kept.clear();
        double frictionSum = 0.0;
        for (int k = 0; k < contacts.count(); ++k) {
            const bary& contact = contacts.items()[k];
            const ContactSide side = colliderSide(colliders, contact);
            if (side.priority < handler.vertexPriorityMax[i]) {
                continue;
            }
            frictionSum += side.friction;
            kept.emplace_back(&contact, side);
        }
        if (kept.empty()) {
            contactState[i] = 0;
            continue;
        }
        contactState[i] = 1;
        contactFriction[i] = frictionSum / static_cast<double>(kept.size());
        const double damping = stiffness + 0.25 * timeStep * std::sqrt(materials.mass[i] * kappa);
        for (const auto& [contact, side] : kept) {
            const Vector3& n = side.normal;
            const double g = gapOf(*contact, side);
            if (!springActs(g, n, forceAt(force, i))) {
                continue;
            }
            addForce(force, i, kappa * g * n);
            const Matrix3 normalPart = outerProduct(n, n);
            matrix3AddTo(diagonalBlocks[i], matrix3Scale(damping, normalPart));
            if (g > 0.0) {
                const double cf = g * kappa * contactFriction[i] * lengthScaleMap[i];
                Matrix3 tangential = scaledIdentity(1.0);
                matrix3AddTo(tangential, matrix3Scale(-1.0, normalPart));
                matrix3AddTo(diagonalBlocks[i], matrix3Scale(dampingCoefficient * cf, tangential));
                // The friction acts on the velocity relative to the collider's own over the step.
                const Vector3 u = Vector3::at(fullSolution.data(), i);
                const Vector3 relative = (cf * dampingCoefficient / 3.0) * (u + 2.0 * side.motion);
                const Vector3 correction = relative - dot(n, relative) * n;
                addForce(contactCorrection, i, correction);
            }
            inSystem[i] = 1;
        }
    }
}

void ClothSolver::addTriangleSolidContacts() {
    for (int t = 0; t < triangleCount; ++t) {
        addSpreadSolidContacts(*this, &triangles[3 * t], 3, handler.triangleContacts[t]);
    }
}

void ClothSolver::addEdgeSolidContacts() {
    for (int e = 0; e < edgeCount; ++e) {
        addSpreadSolidContacts(*this, &edges[2 * e], 2, handler.edgeContacts[e]);
    }
}
