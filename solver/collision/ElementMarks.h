#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

// One bit per element, gathered mark by mark and taken as an ascending list that clears them: a few hundred
// marked elements among tens of thousands cost a read of one word per 64 elements rather than a sort. The
// room is kept from use to use, so marking and taking never allocate once the set is sized.
class ElementMarks {
public:
    // Makes room for elements [0, count). Marks already set stay set.
    void resize(int count) { words_.resize(static_cast<std::size_t>(count / kBits + 1), 0); }

    // Marks element k (one thread at a time).
    void mark(int k) { words_[wordOf(k)] |= bitOf(k); }
    void markAll(const std::vector<int>& elements) {
        for (const int k : elements) {
            mark(k);
        }
    }
    // Marks element k while other threads may be marking elements of the same word.
    void markShared(int k) {
        std::atomic_ref<std::uint64_t>(words_[wordOf(k)]).fetch_or(bitOf(k), std::memory_order_relaxed);
    }

    // Lists the marked elements in `list`, ascending and each once, and clears every mark.
    void take(std::vector<int>& list) {
        list.clear();
        for (std::size_t w = 0; w < words_.size(); ++w) {
            for (std::uint64_t bits = words_[w]; bits != 0; bits &= bits - 1) {
                list.push_back(static_cast<int>(w) * kBits + std::countr_zero(bits));
            }
            words_[w] = 0;
        }
    }

private:
    static constexpr int kBits = 64;
    static std::size_t wordOf(int k) { return static_cast<std::size_t>(k / kBits); }
    static std::uint64_t bitOf(int k) { return std::uint64_t{1} << (k % kBits); }

    std::vector<std::uint64_t> words_;
};
