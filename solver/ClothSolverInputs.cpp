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

// Writes one line on the standard error stream for each record in which fault(record) finds something that
// does not fit the mesh, naming the record by its kind and position. The records are kept as given, so
// that start and end lists stay paired; the terms skip what does not fit. Without a mesh there is nothing
// to check against yet.
template <typename Record, typename Fault>
void reportMisfits(const std::vector<Record>& records, int vertexCount, const char* kind, Fault fault) {
    if (vertexCount == 0) {
        return;
    }
    for (std::size_t r = 0; r < records.size(); ++r) {
        if (const std::optional<std::string> problem = fault(records[r])) {
            std::cerr << "Weftrix : " << kind << " " << r << " " << *problem << "\n";
        }
    }
}

// What is skipped, and the first vertex outside the mesh that makes it so.
std::optional<std::string> skippedFor(std::optional<int> vertexOutside, const char* skipped = "is skipped") {
    if (!vertexOutside) {
        return std::nullopt;
    }
    return std::string(skipped) + ": vertex " + std::to_string(*vertexOutside) + " is not in the mesh";
}

std::optional<std::string> skippedUnless(bool fits, const char* fault) {
    return fits ? std::nullopt : std::optional<std::string>(std::string("is skipped: ") + fault);
}

// A field set before set-up is kept as given, and set-up brings it to the mesh; once there is a mesh, a
// field gets exactly three values per vertex at once, so the step never reads past its end.
void fitToMesh(std::vector<double>& field, int dofCount) {
    if (dofCount > 0) {
        field.resize(static_cast<std::size_t>(dofCount), 0.0);
    }
}

} // namespace

void ClothSolver::setConstraints(const std::vector<ConstraintInput>& records) {
    reportMisfits(records, vertexCount, "constraint", [this](const ConstraintInput& record) {
        return skippedFor(vertexOutsideMesh(record, vertexCount), "skips its entries outside the mesh");
    });
    std::vector<ConstraintInput> stored = records;
    for (ConstraintInput& record : stored) {
        keepLastEntryOfEachVertex(record);
    }

    collisionExcludedVertices.clear();
    for (const ConstraintInput& record : stored) {
        if (record.active && !record.enableCollision) {
            collisionExcludedVertices.insert(collisionExcludedVertices.end(), record.vertexIndices.begin(),
                                             record.vertexIndices.end());
        }
    }
    constraints.set(stored, interpolateInputs);
    applyCollisionExclusion();
}

void ClothSolver::applyCollisionExclusion() {
    const auto clear = [](std::vector<std::uint8_t>& self, std::vector<std::uint8_t>& solid, int index) {
        self[index] = 0;
        solid[index] = 0;
    };
    for (const int v : collisionExcludedVertices) {
        // The list holds the records' indices as given, and the mesh may have been set up again since.
        if (!inRange(v, vertexCount)) {
            continue;
        }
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
    reportMisfits(records, vertexCount, "spring", [this](const SpringInput& record) {
        return skippedFor(vertexOutsideMesh(record, vertexCount));
    });
    springs.set(records, interpolateInputs);
}

void ClothSolver::setAttachSprings(const std::vector<AttachSpringInput>& records) {
    reportMisfits(records, vertexCount, "attach spring", [this](const AttachSpringInput& record) {
        return skippedFor(vertexOutsideMesh(record, vertexCount));
    });
    attachSprings.set(records, interpolateInputs);
}

void ClothSolver::setGoals(const std::vector<GoalInput>& records) {
    reportMisfits(records, vertexCount, "goal", [this](const GoalInput& record) {
        return skippedUnless(goalFitsMesh(record, vertexCount), "its vertices or maps do not fit the mesh");
    });
    goals.set(records, interpolateInputs);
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
    reportMisfits(records, vertexCount, "rest shape", [this](const RestShapeInput& record) {
        return skippedUnless(restShapeFits(record), "its ranges or positions do not fit the mesh");
    });
    restShapes.set(records, interpolateInputs);
}

void ClothSolver::setVelocityField(std::vector<double> field) {
    fitToMesh(field, dofCount);
    velocityField.set(field, interpolateInputs);
}

void ClothSolver::setExternalForce(std::vector<double> forces) {
    fitToMesh(forces, dofCount);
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
