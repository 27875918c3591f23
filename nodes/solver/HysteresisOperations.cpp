// Saves and opens one cloth's plastic bend state: the solver's rest angles of the cloth's bend elements.
#include "nodes/solver/wfSolver.h"

#include "nodes/cloth/PluginFiles.h"
#include "nodes/solver/PlasticityFile.h"

#include <optional>
#include <span>

namespace {

// The cloth's stretch of the solver's bend rest angles; nothing without a solver, angles or an entry whose
// bend elements the solver holds.
std::optional<std::span<double>> clothRestAngles(wfSolver& solver, const MObject& cloth) {
    if (!solver.hasSolver()) {
        return std::nullopt;
    }
    int count = 0;
    double* angles = solver.solverApi->getBendRestAngles(count);
    const SolverClothEntry* entry = solver.entryOf(cloth);
    if (angles == nullptr || count <= 0 || entry == nullptr || entry->facePairOffset < 0 ||
        entry->facePairCount < 0 || entry->facePairCount > count - entry->facePairOffset) {
        return std::nullopt;
    }
    return std::span<double>(angles + entry->facePairOffset, static_cast<std::size_t>(entry->facePairCount));
}

} // namespace

bool wfSolver::saveHysteresis(const MObject& cloth, const MString& fileName) {
    const std::optional<std::span<double>> angles = clothRestAngles(*this, cloth);
    // Written beside the file and renamed over it: a failed save leaves the old file whole.
    return angles && fileName.length() > 0 &&
           !writeFileAtomically(fileName.asChar(), {std::as_bytes(std::span<const double>(*angles))});
}

bool wfSolver::openHysteresis(const MObject& cloth, const MString& fileName) {
    const std::optional<std::span<double>> angles = clothRestAngles(*this, cloth);
    std::vector<double> read;
    // Read whole into a buffer first, so that a file of the wrong size or cut short changes no angle.
    if (!angles || !readPlasticAngles(fileName.asChar(), static_cast<int>(angles->size()), read)) {
        return false;
    }
    std::copy(read.begin(), read.end(), angles->begin());
    return true;
}
