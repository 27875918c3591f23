/*
 * Streams a polygon mesh to a text file, all vertex lines first and then one face line per
 * polygon, and reports a write error once at the end.
 */
#include "app/ObjWriter.h"

#include <cstdio>
#include <memory>

bool writeObj(const std::string& path, const double* positions, int vertexCount,
              const std::vector<int>& faceSizes, const std::vector<int>& faceVertices) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    if (!file) {
        return false;
    }
    for (int v = 0; v < vertexCount; ++v) {
        std::fprintf(file.get(), "v %.17g %.17g %.17g\n", positions[3 * v], positions[3 * v + 1],
                     positions[3 * v + 2]);
    }
    std::size_t corner = 0;
    for (const int size : faceSizes) {
        std::fputc('f', file.get());
        for (int k = 0; k < size && corner < faceVertices.size(); ++k, ++corner) {
            // OBJ numbers vertices from 1, so the zero-based id 0 is written as 1.
            std::fprintf(file.get(), " %d", faceVertices[corner] + 1);
        }
        std::fputc('\n', file.get());
    }
    return std::ferror(file.get()) == 0;
}
