#pragma once

#include <cstdint>
#include <vector>

#include "solver/BlockEntry.h"

// What the compressed layout of the static entries depends on: the entries themselves and the numbering of
// the reduced system of the step.
struct PatternInputs {
    const BlockEntry* entries = nullptr;
    int staticCount = 0;
    // Changes whenever a static entry's pair changes, so that a pattern of the old pairs is never reused.
    int staticGeneration = 0;
    int vertexCount = 0;
    const std::uint8_t* inSystem = nullptr;
    int rowCount = 0;
    const int* freeToVertex = nullptr;
    const int* vertexToFree = nullptr;
};

// One dynamic entry of the step in the reduced system: its row, its column and the entry.
struct DynamicPair {
    int row = 0;
    int column = 0;
    int entry = 0;
};

// The merged row order and the compressed layout of the static entries in the reduced system: row i's
// blocks are the positions rowStart[i] to rowStart[i+1] - 1, its diagonal block first, then one block per
// distinct static column in ascending order. A step refills the values only; the pattern is made again
// when the in-system vertex set or the static entries change.
class StaticBlockPattern {
public:
    // True when the pattern was made from these inputs' in-system set and static entries.
    bool matches(const PatternInputs& inputs) const;
    // Makes the pattern; the rows are sorted in parallel. Throws std::bad_alloc when memory runs out, after
    // which the pattern matches nothing.
    void build(const PatternInputs& inputs);
    // Matches nothing any more.
    void forget();

    int rowCount() const { return rowCount_; }
    const std::vector<int>& rowStart() const { return rowStart_; }
    // Reduced column of each position.
    const std::vector<int>& columns() const { return columns_; }
    // The entries summed into position p, ascending: sources[sourceStart[p] .. sourceStart[p+1] - 1];
    // none for a diagonal position.
    const std::vector<int>& sourceStart() const { return sourceStart_; }
    const std::vector<int>& sources() const { return sources_; }
    // Static in-system entries that couple a vertex with itself, ascending: they belong to its diagonal.
    const std::vector<int>& selfCouplings() const { return selfCouplings_; }
    // How often the pattern was made: the test of its reuse.
    long buildCount() const { return buildCount_; }

private:
    void sortRows(const PatternInputs& inputs, std::vector<int>& entryStart,
                  std::vector<std::pair<int, int>>& rowPairs);

    bool valid_ = false;
    int staticCount_ = 0;
    int staticGeneration_ = 0;
    std::vector<std::uint8_t> inSystem_;
    int rowCount_ = 0;
    std::vector<int> rowStart_;
    std::vector<int> columns_;
    std::vector<int> sourceStart_;
    std::vector<int> sources_;
    std::vector<int> selfCouplings_;
    long buildCount_ = 0;
};
