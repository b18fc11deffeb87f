#include "support/AllocationCounter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

// AddressSanitizer checks that what new made, delete frees (and new[], delete[]); a replaced pair would switch
// that off, so sanitizer builds keep their own and count nothing.
#if defined(__SANITIZE_ADDRESS__)
#define DZ_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DZ_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef DZ_COUNT_ALLOCATIONS
#define DZ_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> allocations{0};
}

#if DZ_COUNT_ALLOCATIONS
// In a file of its own: GCC flags free() against new when both are inlined into one caller. The pair is
// malloc and free underneath.
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

#endif

namespace dz::test {

long AllocationCounter::Total()
{
    return allocations.load(std::memory_order_relaxed);
}

bool AllocationCounter::Counting()
{
    return DZ_COUNT_ALLOCATIONS != 0;
}

} // namespace dz::test

#if DZ_COUNT_ALLOCATIONS

// The other forms go through the same pair, so that every new meets a matching delete under the sanitizers.
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#endif
