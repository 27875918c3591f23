// Reads a cloth's plasticity (hysteresis) file.
#include "nodes/solver/PlasticityFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

bool readPlasticAngles(const std::string& path, int count, std::vector<double>& angles) {
    if (count < 0) {
        return false;
    }
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size != static_cast<std::uintmax_t>(count) * sizeof(double)) {
        return false;
    }
    std::vector<double> read(static_cast<std::size_t>(count));
    std::ifstream in(file, std::ios::binary);
    const auto bytes = static_cast<std::streamsize>(read.size() * sizeof(double));
    if (!in.read(reinterpret_cast<char*>(read.data()), bytes) || in.gcount() != bytes) {
        return false;
    }
    // One angle that is not a number would spread through the bending forces to the whole cloth.
    if (!std::all_of(read.begin(), read.end(), [](double angle) { return std::isfinite(angle); })) {
        return false;
    }
    angles = std::move(read);
    return true;
}
