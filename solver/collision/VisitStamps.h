#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

// Answers "has this visitor met element k before?" in constant time, for visitors that meet the same
// element through several grid cells. Each thread owns one table holding, per element, the mark of the
// last visitor that met it; a new visitor takes the next mark, so starting one clears nothing. Only when
// the marks run out is the table cleared, once per 2^32 - 1 visitors with the default stamp.
//
// A tested list per visitor gives the same answers, but its search grows with the partners met: where
// many thin collider triangles crowd a few cells (the poles of a fine sphere) that turns quadratic.
template <typename Stamp> class BasicVisitStamps {
    static_assert(std::numeric_limits<Stamp>::is_integer && !std::numeric_limits<Stamp>::is_signed);

public:
    // One thread's table and its visitor in progress.
    class Visitor {
    public:
        // True the first time the visitor meets `element`, false after.
        bool firstMeeting(int element) const {
            Stamp& stamp = marks_[static_cast<std::size_t>(element)];
            if (stamp == mark_) {
                return false;
            }
            stamp = mark_;
            return true;
        }

    private:
        friend class BasicVisitStamps;
        Visitor(Stamp* marks, Stamp mark) : marks_(marks), mark_(mark) {}
        Stamp* marks_;
        Stamp mark_;
    };

    // Makes room for elements [0, elementCount) on threads [0, threadCount). Tables only grow: marks left
    // by earlier visitors are all below the next mark, so they never read as met.
    void reserve(int elementCount, int threadCount) {
        const std::size_t elements = static_cast<std::size_t>(std::max(elementCount, 0));
        const std::size_t threads = static_cast<std::size_t>(std::max(threadCount, 0));
        if (tables_.size() < threads) {
            tables_.resize(threads);
        }
        for (ThreadTable& table : tables_) {
            if (table.marks.size() < elements) {
                table.marks.resize(elements, Stamp{0});
            }
        }
    }

    // Starts a visitor on the table of `thread` (from omp_get_thread_num inside the loop that visits): it
    // has met nothing yet. Each thread starts and uses only its own visitors.
    Visitor start(int thread) {
        ThreadTable& table = tables_[static_cast<std::size_t>(thread)];
        ++table.lastMark;
        if (table.lastMark == Stamp{0}) {
            std::fill(table.marks.begin(), table.marks.end(), Stamp{0});
            table.lastMark = Stamp{1};
        }
        return Visitor(table.marks.data(), table.lastMark);
    }

private:
    // Aligned apart so that two threads starting visitors never write one cache line.
    struct alignas(64) ThreadTable {
        std::vector<Stamp> marks;
        Stamp lastMark = Stamp{0};
    };
    std::vector<ThreadTable> tables_;
};

using VisitStamps = BasicVisitStamps<std::uint32_t>;
