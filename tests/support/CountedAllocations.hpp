// Counts the operator new calls a piece of code makes on the calling thread. Include it in exactly one
// source file of a test program: it replaces the global allocation operators.
//
// Only the calls made on the thread inside allocationsOf() are counted. Under the address sanitizer
// operator new is the sanitizer's: nothing is replaced, QUORVALE_ALLOCATIONS_UNCOUNTED is defined and
// the tests that count skip.
#pragma once

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_ALLOCATIONS_UNCOUNTED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVALE_ALLOCATIONS_UNCOUNTED 1
#endif
#endif

namespace quorvale::testing::counted {

inline thread_local bool counting = false;
inline thread_local long allocations = 0;

}  // namespace quorvale::testing::counted

#ifndef QUORVALE_ALLOCATIONS_UNCOUNTED

// The replaced operators pair malloc with free themselves; the compiler cannot see that through the
// new/delete names.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (quorvale::testing::counted::counting) ++quorvale::testing::counted::allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif

namespace quorvale::testing {

// The operator new calls made on this thread while the call runs.
template <class Call>
long allocationsOf(Call&& call) {
    counted::allocations = 0;
    counted::counting = true;
    call();
    counted::counting = false;
    return counted::allocations;
}

}  // namespace quorvale::testing
