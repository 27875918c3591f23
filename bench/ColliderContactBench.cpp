// The collider contacts of one step (ApplyConstraint, then the solid-contact term) for a sheet draped on a
// sphere: sheets of 10k, 40k and 160k vertices, spheres of 960 and 99,904 triangles, at 1, 2, 4 and 8
// threads, as time per step and per cloth vertex, with the step's output beside it: contacts per cloth vertex
// and time per contact, since a finer collider gives a vertex more contacts to find and to turn into springs.
// The CPU column is the whole process's CPU time: on a machine shared with other work it shows the cost that
// wall time hides behind waiting threads.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <utility>

#include <benchmark/benchmark.h>
#include <omp.h>

#include "app/SampleCloth.h"
#include "app/SampleColliders.h"
#include "app/SheetMesh.h"
#include "solver/ClothSolver.h"

namespace {

constexpr double kRadius = 0.4;
constexpr double kCenter[3] = {0.5, 0.0, 0.5};

struct SphereMesh {
    int segments;
    int rings;
};
constexpr SphereMesh kSpheres[2] = {{24, 21}, {224, 224}};

ColliderInput benchSphere(int fine) {
    return sphereCollider(kCenter, kRadius, kSpheres[fine].segments, kSpheres[fine].rings);
}

// Where the ray from the centre along the unit direction u leaves the faceted sphere, lifted by `lift` off
// the facet it leaves through. The candidate facets are those of u's ring band and segment, in the order
// sphereCollider lays them out.
Vector3 onFacets(const ColliderInput& sphere, const SphereMesh& mesh, const Vector3& u, double lift) {
    const double pi = std::acos(-1.0);
    const int band =
        std::min(mesh.rings - 1, static_cast<int>(std::acos(std::clamp(u.y, -1.0, 1.0)) / (pi / mesh.rings)));
    double around = std::atan2(u.z, u.x);
    around += around < 0.0 ? 2.0 * pi : 0.0;
    const int segment = std::min(mesh.segments - 1, static_cast<int>(around / (2.0 * pi / mesh.segments)));
    const int perSegment = 2 * (mesh.rings - 1);
    const int first = segment * perSegment + (band == 0                ? 0
                                              : band == mesh.rings - 1 ? perSegment - 1
                                                                       : 2 * band - 1);
    const int count = band == 0 || band == mesh.rings - 1 ? 1 : 2;
    const Vector3 center{kCenter[0], kCenter[1], kCenter[2]};
    double nearest = 1e300;
    Vector3 normal;
    for (int t = first; t < first + count; ++t) {
        const Vector3 a = Vector3::at(sphere.points.data(), sphere.triangles[3 * t]);
        const Vector3 b = Vector3::at(sphere.points.data(), sphere.triangles[3 * t + 1]);
        const Vector3 c = Vector3::at(sphere.points.data(), sphere.triangles[3 * t + 2]);
        const Vector3 n = unitOrZero(cross(b - a, c - a), length(cross(b - a, c - a)));
        const double along = dot(n, a - center) / dot(n, u);
        if (along > 0.0 && along < nearest) {
            nearest = along;
            normal = n;
        }
    }
    return center + nearest * u + lift * normal;
}

// A unit sheet of side x side vertices laid over the upper half of the sphere, half a contact distance
// above its surface, and flat at the equator beyond it; contacts found once at these positions.
ClothSolver& drapedSheet(int side, int fine) {
    static std::map<std::pair<int, int>, std::unique_ptr<ClothSolver>> sheets;
    std::unique_ptr<ClothSolver>& solver = sheets[{side, fine}];
    if (solver) {
        return *solver;
    }
    solver = std::make_unique<ClothSolver>();
    SheetSpec spec;
    spec.columns = spec.rows = side;
    MeshGeometry merged;
    merged.append(makeSheetMesh(spec), 0);
    solver->setupMesh(merged);
    SolverParameters settings;
    settings.selfCollision = false;
    settings.sharpFeature = true;
    settings.sharpFeatureForce = 1000.0;
    solver->setParameters(settings);
    solver->setMaterials({sampleCotton()});
    solver->setTimeStep(1.0 / 48.0);
    const double lift = 0.25 * solver->detector.thickness;
    const ColliderInput sphere = benchSphere(fine);
    for (std::vector<double>& x : solver->positionBuffers) {
        for (std::size_t k = 0; k < x.size(); k += 3) {
            const double dx = x[k] - kCenter[0];
            const double dz = x[k + 2] - kCenter[2];
            const double r = std::sqrt(dx * dx + dz * dz);
            if (r < kRadius) {
                const Vector3 u = (1.0 / kRadius) * Vector3{dx, std::sqrt(kRadius * kRadius - r * r), dz};
                const Vector3 p = onFacets(sphere, kSpheres[fine], u, lift);
                x[k] = p.x;
                x[k + 1] = p.y;
                x[k + 2] = p.z;
            }
        }
    }
    solver->setColliders({sphere});
    solver->setContactStateFrame(0);
    return *solver;
}

// Contacts held by the lists of `count` cloth elements.
double contactsIn(const std::unique_ptr<Array<bary>[]>& lists, int count) {
    double total = 0.0;
    for (int k = 0; k < count; ++k) {
        total += lists[k].count();
    }
    return total;
}

void BM_ColliderContacts(benchmark::State& state) {
    ClothSolver& solver = drapedSheet(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int previousThreads = omp_get_max_threads();
    omp_set_num_threads(static_cast<int>(state.range(2)));
    solver.handler.setPositions(solver.positionBuffers[solver.previousBuffer].data(),
                                solver.positionBuffers[solver.currentBuffer].data());
    double contacts = 0.0;
    double term = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        solver.handler.ApplyConstraint();
        const auto middle = std::chrono::steady_clock::now();
        std::fill(solver.force.begin(), solver.force.end(), -1.0);
        solver.CalcSolidContact();
        const auto end = std::chrono::steady_clock::now();
        contacts += std::chrono::duration<double>(middle - start).count();
        term += std::chrono::duration<double>(end - middle).count();
    }
    omp_set_num_threads(previousThreads);
    int recorded = 0;
    for (int v = 0; v < solver.vertexCount; ++v) {
        recorded += solver.handler.vertexContacts[v].count() > 0;
    }
    const double vertexContacts = contactsIn(solver.handler.vertexContacts, solver.vertexCount);
    const double edgeContacts = contactsIn(solver.handler.edgeContacts, solver.edgeCount);
    const double triangleContacts = contactsIn(solver.handler.triangleContacts, solver.triangleCount);
    const double output = vertexContacts + edgeContacts + triangleContacts;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["contacts_ms"] = 1e3 * contacts / iterations;
    state.counters["term_ms"] = 1e3 * term / iterations;
    state.counters["ns_per_vertex"] = 1e9 * (contacts + term) / iterations / solver.vertexCount;
    state.counters["vertex_contacts_per_vertex"] = vertexContacts / solver.vertexCount;
    state.counters["edge_contacts_per_vertex"] = edgeContacts / solver.vertexCount;
    state.counters["triangle_contacts_per_vertex"] = triangleContacts / solver.vertexCount;
    state.counters["ns_per_contact"] = output > 0.0 ? 1e9 * (contacts + term) / iterations / output : 0.0;
    state.counters["vertices_in_contact"] = recorded;
    state.counters["collider_triangles"] = solver.colliders.triangleCount;
}

} // namespace

BENCHMARK(BM_ColliderContacts)
    ->ArgsProduct({{100, 200, 400}, {0, 1}, {1, 2, 4, 8}})
    ->ArgNames({"side", "fine_sphere", "threads"})
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
