#pragma once

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "solver/Array.h"
#include "solver/ParallelLoops.h"

// Fills a bucket table from many threads with exactly the lists a serial loop over the elements gives.
//
// The elements are cut into runs of consecutive indices. In the first phase each run, on whichever thread
// takes it, stages a (bucket, element) entry for every bucket its elements enter, sorted into one staging
// list per band of buckets. In the second phase each band belongs to one thread, which empties its buckets
// and then appends the band's entries run by run: every bucket receives its elements in index order, and
// no two threads ever write one bucket. The staging lists keep their memory from call to call, so a
// simulation stops allocating here once its first steps have sized them.
class OrderedBucketFill {
public:
    // Empties buckets[0, bucketCount) and enters every element of [0, elementCount): forEachBucket(element,
    // enter) calls enter(bucket) for the buckets the element enters, and the element is appended to a
    // bucket when accept(bucket, element) holds as the bucket stands at that moment (so an accept that
    // looks at the bucket's last entry sees the elements before it, as in a serial loop).
    // The bucket type is named, not deduced, for another list than IntList.
    template <typename List = IntList, typename ForEachBucket, typename Accept>
    void fill(std::type_identity_t<List>* buckets, int bucketCount, int elementCount,
              ForEachBucket forEachBucket, Accept accept) {
        if (bucketCount <= 0) {
            return;
        }
        // Sized by the buckets as much as by the elements: the second phase empties every bucket, and a
        // few large elements (a coarse collider's triangles) can enter a great many of them.
        const int threads = teamSizeFor(std::max(elementCount, bucketCount), omp_get_max_threads());
        // More runs than threads, so that runs of elements far from anything cost a thread little time.
        const int runs = kRunsPerThread * threads;
        const int bands = threads;
        staged_.resize(static_cast<std::size_t>(runs) * bands);
#pragma omp parallel num_threads(threads)
        {
#pragma omp for schedule(dynamic, 1)
            for (int run = 0; run < runs; ++run) {
                std::vector<Entry>* runLists = &staged_[static_cast<std::size_t>(run) * bands];
                for (int band = 0; band < bands; ++band) {
                    runLists[band].clear();
                }
                const int first = static_cast<int>(std::int64_t{elementCount} * run / runs);
                const int end = static_cast<int>(std::int64_t{elementCount} * (run + 1) / runs);
                for (int element = first; element < end; ++element) {
                    forEachBucket(element, [&](int bucket) {
                        runLists[bandOf(bucket, bucketCount, bands)].push_back({bucket, element});
                    });
                }
            }
#pragma omp for schedule(static, 1)
            for (int band = 0; band < bands; ++band) {
                const int endBucket = firstBucketOf(band + 1, bucketCount, bands);
                for (int bucket = firstBucketOf(band, bucketCount, bands); bucket < endBucket; ++bucket) {
                    buckets[bucket].truncate(0);
                }
                for (int run = 0; run < runs; ++run) {
                    for (const Entry& entry : staged_[static_cast<std::size_t>(run) * bands + band]) {
                        if (accept(entry.bucket, entry.element)) {
                            buckets[entry.bucket].append(entry.element);
                        }
                    }
                }
            }
        }
    }

private:
    struct Entry {
        int bucket;
        int element;
    };
    static constexpr int kRunsPerThread = 4;

    // Band b holds the buckets from firstBucketOf(b) to firstBucketOf(b + 1), exactly those bandOf maps to b.
    static int bandOf(int bucket, int bucketCount, int bands) {
        return static_cast<int>(std::int64_t{bucket} * bands / bucketCount);
    }
    static int firstBucketOf(int band, int bucketCount, int bands) {
        return static_cast<int>((std::int64_t{band} * bucketCount + bands - 1) / bands);
    }

    // Run r's list for band b at r * bands + b.
    std::vector<std::vector<Entry>> staged_;
};
