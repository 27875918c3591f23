#pragma once

#include <memory>
#include <utility>

// A std::allocator whose vector resize leaves new elements of a trivial type unwritten, as `new T` does, in
// place of zeroing them: for lists that a parallel pass fills whole right after it sizes them, where a
// serial zeroing pass would cost as much as the fill.
template <typename T> struct DefaultInitAllocator : std::allocator<T> {
    using value_type = T;
    template <typename U> struct rebind { using other = DefaultInitAllocator<U>; };

    DefaultInitAllocator() = default;
    template <typename U> DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}

    template <typename U> void construct(U* place) noexcept { ::new (static_cast<void*>(place)) U; }
    template <typename U, typename... Args> void construct(U* place, Args&&... args) {
        ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
    }
};
