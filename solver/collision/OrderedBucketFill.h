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
        const BandMap bandMap(bucketCount, bands);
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
                        runLists[bandMap.bandOf(bucket)].push_back({bucket, element});
                    });
                }
            }
#pragma omp for schedule(static, 1)
            for (int band = 0; band < bands; ++band) {
                const int endBucket = bandMap.firstBucketOf(band + 1);
                for (int bucket = bandMap.firstBucketOf(band); bucket < endBucket; ++bucket) {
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

    // Cuts the buckets into runs of consecutive buckets, one per band, near equal. Any cut gives the same
    // tables: it only decides which thread fills a bucket. bandOf runs on every staged entry, so it
    // multiplies by a reciprocal instead of dividing; firstBucketOf, asked only at the band edges, searches
    // for the bucket where bandOf steps up, so that the two always agree whatever the multiply rounds to.
    class BandMap {
    public:
        BandMap(int bucketCount, int bands)
            : bucketCount_(bucketCount), bands_(bands),
              bandsPerBucket_(static_cast<double>(bands) / static_cast<double>(bucketCount)) {}

        int bandOf(int bucket) const {
            return std::min(bands_ - 1, static_cast<int>(static_cast<double>(bucket) * bandsPerBucket_));
        }

        // The first bucket of `band`; bucketCount for band == bands.
        int firstBucketOf(int band) const {
            if (band >= bands_) {
                return bucketCount_;
            }
            int bucket = static_cast<int>(std::int64_t{band} * bucketCount_ / bands_);
            while (bucket > 0 && bandOf(bucket - 1) >= band) {
                --bucket;
            }
            while (bucket < bucketCount_ && bandOf(bucket) < band) {
                ++bucket;
            }
            return bucket;
        }

    private:
        int bucketCount_;
        int bands_;
        double bandsPerBucket_;
    };

    // Run r's list for band b at r * bands + b.
    std::vector<std::vector<Entry>> staged_;
};
