#include "app/ObjWriter.h"

#include <cstdio>
#include <memory>

bool writeObj(const std::string& path, const double* positions, int vertexCount,
              const std::vector<int>& triangles) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file) {
        return false;
    }
    for (int v = 0; v < vertexCount; ++v) {
        std::fprintf(file.get(), "v %.17g %.17g %.17g\n", positions[3 * v], positions[3 * v + 1],
                     positions[3 * v + 2]);
    }
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::fprintf(file.get(), "f %d %d %d\n", triangles[t] + 1, triangles[t + 1] + 1,
                     triangles[t + 2] + 1);
    }
    return std::ferror(file.get()) == 0;
}
