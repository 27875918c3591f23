// The compressed layout of the static entries in the reduced system, kept from step to step.
#include "solver/StaticBlockPattern.h"

#include <algorithm>
#include <cstring>

#include "solver/ClothSolver.h"
#include "solver/ParallelLoops.h"

// The entries and vertexToFree are not compared, so the caller has to let a change in them show in
// the generation or the flags, or call forget. memcmp counts bytes, which requires one-byte flags;
// the test for 0 vertices keeps it away from empty buffers.
bool StaticBlockPattern::matches(const PatternInputs& inputs) const {
    const auto vertices = static_cast<std::size_t>(inputs.vertexCount);
    return valid_ && staticCount_ == inputs.staticCount && staticGeneration_ == inputs.staticGeneration &&
           rowCount_ == inputs.rowCount && inSystem_.size() == vertices &&
           (vertices == 0 || std::memcmp(inSystem_.data(), inputs.inSystem, vertices) == 0);
}

void StaticBlockPattern::forget() {
    valid_ = false;
}

void StaticBlockPattern::build(const PatternInputs& inputs) {
    // Cleared first and set again last, so that an allocation failure on the way leaves a pattern
    // that matches nothing.
    valid_ = false;
    ++buildCount_;
    const int n = inputs.rowCount;
    std::vector<int> entryStart;
    std::vector<std::pair<int, int>> rowPairs;
    sortRows(inputs, entryStart, rowPairs);

    // A run of equal columns in a sorted row is one block.
    const auto startsBlock = [&](int j, int rowBegin) {
        // Testing j against rowBegin first also keeps j - 1 from reaching into the preceding row.
        return j == rowBegin || rowPairs[static_cast<std::size_t>(j)].second !=
                                    rowPairs[static_cast<std::size_t>(j) - 1].second;
    };
    rowStart_.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        // Starts at 1 for the diagonal block, which each row has even without static entries.
        int blocks = 1;
        for (int j = entryStart[static_cast<std::size_t>(i)]; j < entryStart[static_cast<std::size_t>(i) + 1];
             ++j) {
            blocks += startsBlock(j, entryStart[static_cast<std::size_t>(i)]) ? 1 : 0;
        }
        rowStart_[static_cast<std::size_t>(i) + 1] = rowStart_[static_cast<std::size_t>(i)] + blocks;
    }
    const auto blockCount = static_cast<std::size_t>(rowStart_[static_cast<std::size_t>(n)]);
    columns_.resize(blockCount);
    sourceStart_.resize(blockCount + 1);
    sources_.resize(rowPairs.size());
#pragma omp parallel for schedule(dynamic, 256) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        // Each row writes only its own ranges of the three arrays, so rows can run in any order on
        // any thread. Take row 0 with sorted pairs (3, 5), (7, 5), (2, 8): it gets 3 blocks, the
        // source starts 0, 0, 2 and the sources 3, 7, 2.
        const int rowBegin = entryStart[static_cast<std::size_t>(i)];
        auto position = static_cast<std::size_t>(rowStart_[static_cast<std::size_t>(i)]);
        columns_[position] = i;
        // The diagonal block and the first block after it share this start, which leaves the
        // diagonal an empty source range.
        sourceStart_[position++] = rowBegin;
        for (int j = rowBegin; j < entryStart[static_cast<std::size_t>(i) + 1]; ++j) {
            const auto& [entry, columnVertex] = rowPairs[static_cast<std::size_t>(j)];
            if (startsBlock(j, rowBegin)) {
                columns_[position] = inputs.vertexToFree[columnVertex];
                sourceStart_[position++] = j;
            }
            sources_[static_cast<std::size_t>(j)] = entry;
        }
    }
    // Closes the range of the last block, since a block's sources end where the next one's begin.
    sourceStart_[blockCount] = static_cast<int>(rowPairs.size());

    staticCount_ = inputs.staticCount;
    staticGeneration_ = inputs.staticGeneration;
    rowCount_ = n;
    inSystem_.assign(inputs.inSystem, inputs.inSystem + inputs.vertexCount);
    valid_ = true;
}

// Lists, per reduced row, the (entry, column vertex) pairs of the static entries whose two vertices are
// both in the system, sorted by column and equal columns by entry; entries that couple a vertex with
// itself go to selfCouplings_ instead.
void StaticBlockPattern::sortRows(const PatternInputs& inputs, std::vector<int>& entryStart,
                                  std::vector<std::pair<int, int>>& rowPairs) {
    const int n = inputs.rowCount;
    const auto pairOf = [&](int k, int& rowVertex, int& columnVertex) {
        const BlockEntry& entry = inputs.entries[k];
        // A negative row or column marks a free entry, which belongs to no pair.
        if (entry.row < 0 || entry.col < 0) {
            return false;
        }
        rowVertex = entry.row / 3;
        columnVertex = entry.col / 3;
        return inputs.inSystem[rowVertex] != 0 && inputs.inSystem[columnVertex] != 0;
    };
    selfCouplings_.clear();
    entryStart.assign(static_cast<std::size_t>(n) + 1, 0);
    int rowVertex = 0, columnVertex = 0;
    for (int k = 0; k < inputs.staticCount; ++k) {
        if (pairOf(k, rowVertex, columnVertex)) {
            // Kept out of the rows, where it would add a second block on the diagonal.
            if (rowVertex == columnVertex) {
                selfCouplings_.push_back(k);
            } else {
                // Counting one slot ahead lets the running sum below turn counts into starts: rows
                // with 2, 0 and 3 pairs give 0, 2, 2, 5.
                ++entryStart[static_cast<std::size_t>(inputs.vertexToFree[rowVertex]) + 1];
            }
        }
    }
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        entryStart[i + 1] += entryStart[i];
    }
    rowPairs.resize(static_cast<std::size_t>(entryStart[static_cast<std::size_t>(n)]));
    std::vector<int> next(entryStart.begin(), entryStart.end() - 1);
    for (int k = 0; k < inputs.staticCount; ++k) {
        // Has to accept exactly the pairs counted in the first pass, or the cursors would run past
        // their rows.
        if (pairOf(k, rowVertex, columnVertex) && rowVertex != columnVertex) {
            const int row = inputs.vertexToFree[rowVertex];
            rowPairs[static_cast<std::size_t>(next[static_cast<std::size_t>(row)]++)] = {k, columnVertex};
        }
    }
#pragma omp parallel for schedule(dynamic, 256) if (n >= kMinParallelCount)
    for (int i = 0; i < n; ++i) {
        std::sort(rowPairs.begin() + entryStart[static_cast<std::size_t>(i)],
                  rowPairs.begin() + entryStart[static_cast<std::size_t>(i) + 1], ClothSolver::columnLess);
    }
}
