// The keyed input setters, the collision exclusion of constrained vertices and the contact-state frame.
#include <algorithm>
#include <iostream>
#include <optional>
#include <string>
#include <unordered_map>

#include "solver/ClothSolver.h"
#include "solver/InputRecordChecks.h"

namespace {

bool inRange(int index, int count) {
    return index >= 0 && index < count;
}

// A vertex listed twice in one record keeps its last entry, so that applying the entries in parallel
// writes every vertex once.
void keepLastEntryOfEachVertex(ConstraintInput& record) {
    if (record.targets.size() != 3 * record.vertexIndices.size()) {
        return;
    }
    std::unordered_map<int, std::size_t> lastEntry;
    for (std::size_t k = 0; k < record.vertexIndices.size(); ++k) {
        lastEntry[record.vertexIndices[k]] = k;
    }
    if (lastEntry.size() == record.vertexIndices.size()) {
        return;
    }
    std::vector<int> vertices;
    std::vector<double> targets;
    for (std::size_t k = 0; k < record.vertexIndices.size(); ++k) {
        if (lastEntry[record.vertexIndices[k]] == k) {
            vertices.push_back(record.vertexIndices[k]);
            targets.insert(targets.end(), &record.targets[3 * k], &record.targets[3 * k] + 3);
        }
    }
    record.vertexIndices = std::move(vertices);
    record.targets = std::move(targets);
}

// The records for which fault(record) finds nothing wrong; each other record is dropped with one line on
// the standard error stream that names the record by its kind and position and gives the fault.
template <typename Record, typename Fault>
std::vector<Record> withoutFaults(const std::vector<Record>& records, const char* kind, Fault fault) {
    std::vector<Record> accepted;
    accepted.reserve(records.size());
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (const std::optional<std::string> problem = fault(records[r])) {
            std::cerr << "Weftrix : " << kind << " " << r << " dropped: " << *problem << "\n";
        } else {
            accepted.push_back(records[r]);
        }
    }
    return accepted;
}

std::optional<std::string> vertexNotInMesh(std::optional<int> vertex) {
    if (!vertex) {
        return std::nullopt;
    }
    return "vertex " + std::to_string(*vertex) + " is not in the mesh";
}

std::optional<std::string> unlessFits(bool fits, const char* fault) {
    return fits ? std::nullopt : std::optional<std::string>(fault);
}

} // namespace

void ClothSolver::setConstraints(const std::vector<ConstraintInput>& records) {
    std::vector<ConstraintInput> accepted =
        withoutFaults(records, "constraint", [this](const ConstraintInput& record) {
            return vertexNotInMesh(vertexOutsideMesh(record, vertexCount));
        });
    for (ConstraintInput& record : accepted) {
        keepLastEntryOfEachVertex(record);
    }

    collisionExcludedVertices.clear();
    for (const ConstraintInput& record : accepted) {
        if (record.active && !record.enableCollision) {
            collisionExcludedVertices.insert(collisionExcludedVertices.end(), record.vertexIndices.begin(),
                                             record.vertexIndices.end());
        }
    }
    constraints.set(accepted, interpolateInputs);
    applyCollisionExclusion();
}

void ClothSolver::applyCollisionExclusion() {
    const auto clear = [](std::vector<std::uint8_t>& self, std::vector<std::uint8_t>& solid, int index) {
        self[index] = 0;
        solid[index] = 0;
    };
    for (const int v : collisionExcludedVertices) {
        clear(selfCollisionVertexFlags, solidCollisionVertexFlags, v);
        for (const int t : vertexTriangles[v]) {
            clear(selfCollisionTriangleFlags, solidCollisionTriangleFlags, t);
            for (int corner = 0; corner < 3; ++corner) {
                const int e = triangleEdges[3 * t + corner];
                if (inRange(e, edgeCount)) {
                    clear(selfCollisionEdgeFlags, solidCollisionEdgeFlags, e);
                }
            }
        }
    }
}

void ClothSolver::setSprings(const std::vector<SpringInput>& records) {
    springs.set(withoutFaults(records, "spring",
                              [this](const SpringInput& record) {
                                  return vertexNotInMesh(vertexOutsideMesh(record, vertexCount));
                              }),
                interpolateInputs);
}

void ClothSolver::setAttachSprings(const std::vector<AttachSpringInput>& records) {
    attachSprings.set(withoutFaults(records, "attach spring",
                                    [this](const AttachSpringInput& record) {
                                        return vertexNotInMesh(vertexOutsideMesh(record, vertexCount));
                                    }),
                      interpolateInputs);
}

void ClothSolver::setGoals(const std::vector<GoalInput>& records) {
    goals.set(withoutFaults(records, "goal",
                            [this](const GoalInput& record) {
                                return unlessFits(goalFitsMesh(record, vertexCount),
                                                  "its vertices or maps do not fit the mesh");
                            }),
              interpolateInputs);
}

bool ClothSolver::restShapeFits(const RestShapeInput& record) const {
    const auto vertexFits = [&](int v) {
        const long long local = static_cast<long long>(v) - record.vertexOffset;
        return local >= 0 && 3 * (local + 1) <= static_cast<long long>(record.restPositions.size());
    };
    // Elements offset .. offset + count - 1 lie in the mesh, and the first `corners` vertices of each
    // (`stride` ints per element) have rest positions.
    const auto elementsFit = [&](const std::vector<int>& elements, int stride, int corners, int offset,
                                 int count, int total) {
        if (offset < 0 || count < 0 || static_cast<long long>(offset) + count > total) {
            return false;
        }
        for (int element = offset; element < offset + count; ++element) {
            const int* first = &elements[static_cast<std::size_t>(stride) * element];
            if (!std::all_of(first, first + corners, vertexFits)) {
                return false;
            }
        }
        return true;
    };
    return (!record.preserveStretch ||
            elementsFit(triangles, 3, 3, record.triangleOffset, record.triangleCount, triangleCount)) &&
           (!record.preserveBending ||
            elementsFit(bendElements, 6, 4, record.bendOffset, record.bendCount, bendCount));
}

void ClothSolver::setRestShapes(const std::vector<RestShapeInput>& records) {
    restShapes.set(withoutFaults(records, "rest shape",
                                 [this](const RestShapeInput& record) {
                                     return unlessFits(restShapeFits(record),
                                                       "its ranges or positions do not fit the mesh");
                                 }),
                   interpolateInputs);
}

void ClothSolver::setVelocityField(std::vector<double> field) {
    field.resize(static_cast<std::size_t>(dofCount), 0.0);
    velocityField.set(field, interpolateInputs);
}

void ClothSolver::setExternalForce(std::vector<double> forces) {
    forces.resize(static_cast<std::size_t>(dofCount), 0.0);
    externalForce.set(forces, interpolateInputs);
}

void ClothSolver::setReferenceAcceleration(double x, double y, double z) {
    referenceAcceleration[0] = x;
    referenceAcceleration[1] = y;
    referenceAcceleration[2] = z;
}

void ClothSolver::setContactStateFrame(int frame) {
    if (frame == contactStateFrame) {
        return;
    }
    if (frame - 1 != contactStateFrame) {
        // A jump: the contacts left by the last step belong to another frame, so they are found anew at the
        // current positions.
        std::fill(contactState.begin(), contactState.end(), std::uint8_t{0});
        std::fill(filterMatrices.begin(), filterMatrices.end(), Matrix3{});
        handler.setPositions(positionBuffers[previousBuffer].data(), positionBuffers[currentBuffer].data());
        handler.ApplyConstraint();
        UpdateContactState();
        colliders.swapBuffers();
    }
    contactStateFrame = frame;
}
