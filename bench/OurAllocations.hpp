// Counts the heap allocations of the game's loop thread and tells ours from theirs. Include it in exactly
// one source file of the program: it stands in for the C library's malloc family.
//
// Only the calls made on the thread that started counting, while counting is on, are counted. Each is
// charged to whoever asked for it: the first caller on its stack that is neither the allocator nor the
// C or C++ runtime library. Ours when that caller is in this program (every layer of the game is linked
// into it), theirs when it is in another library (SDL, the GL driver, ...).
//
// QUORVALE_BENCH_ALLOC_TRACE=1 writes the stack of each of ours to stderr as offsets into the program,
// one "ours:" line each, for `addr2line -f -C -e <program>`.
#pragma once

#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

namespace bench {

struct AllocationCount {
    std::uint64_t total = 0;
    std::uint64_t ours = 0;
    std::uint64_t theirs() const { return total - ours; }
};

namespace detail {

inline std::atomic<bool> counting{false};
inline pthread_t countedThread;
inline thread_local bool inCount = false;
inline AllocationCount count;
inline const void* programBase = nullptr;
inline bool trace = false;

// Writes the program's frames of one stack without allocating.
inline void writeTrace(void* const* frames, int n) {
    char line[32 * 19 + 8] = "ours:";
    std::size_t at = 5;
    for (int i = 2; i < n && at + 19 < sizeof(line); ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0 || info.dli_fbase != programBase) continue;
        auto offset =
            static_cast<std::uintptr_t>(static_cast<const char*>(frames[i]) - static_cast<const char*>(programBase));
        line[at++] = ' ';
        line[at++] = '0';
        line[at++] = 'x';
        char digits[16];
        int count = 0;
        do {
            digits[count++] = "0123456789abcdef"[offset & 15];
            offset >>= 4;
        } while (offset != 0);
        while (count > 0) line[at++] = digits[--count];
    }
    line[at++] = '\n';
    if (write(2, line, at) < 0) return;
}

inline bool isRuntimeLibrary(const char* path) {
    if (path == nullptr) return false;
    const char* name = std::strrchr(path, '/');
    name = name != nullptr ? name + 1 : path;
    return std::strncmp(name, "libc.so", 7) == 0 || std::strncmp(name, "libstdc++.so", 12) == 0 ||
           std::strncmp(name, "libgcc_s.so", 11) == 0;
}

// The program exports its copies of a few standard-library functions (std::string's, ...), and other
// libraries' calls to them land there (the GL driver's shader compiler, say): such a frame belongs to
// whoever called it, so the walk goes on past it. dladdr names only those exported functions.
inline bool isExportedLibraryCode(const char* symbol) {
    if (symbol == nullptr) return false;
    return std::strncmp(symbol, "_ZNSt", 5) == 0 || std::strncmp(symbol, "_ZNKSt", 6) == 0 ||
           std::strncmp(symbol, "_ZSt", 4) == 0;
}

inline void countAllocation() {
    if (!counting.load(std::memory_order_relaxed) || inCount || !pthread_equal(pthread_self(), countedThread)) return;
    inCount = true;
    ++count.total;
    void* frames[32];
    const int n = backtrace(frames, 32);
    // frames[0] is this function, frames[1] the allocator entry point.
    for (int i = 2; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) == 0) break;
        if (info.dli_fbase == programBase) {
            if (isExportedLibraryCode(info.dli_sname)) continue;
            ++count.ours;
            if (trace) writeTrace(frames, n);
            break;
        }
        if (!isRuntimeLibrary(info.dli_fname)) break;
    }
    inCount = false;
}

}  // namespace detail

// Counts the calling thread's allocations from now on, adding to what was counted before.
inline void startCounting() {
    if (detail::programBase == nullptr) {
        Dl_info self{};
        dladdr(reinterpret_cast<const void*>(&startCounting), &self);
        detail::programBase = self.dli_fbase;
        const char* trace = std::getenv("QUORVALE_BENCH_ALLOC_TRACE");
        detail::trace = trace != nullptr && trace[0] == '1';
        void* warmUp[1];
        backtrace(warmUp, 1);  // loads the unwinder before anything is counted
    }
    detail::countedThread = pthread_self();
    detail::counting.store(true, std::memory_order_relaxed);
}
inline void stopCounting() { detail::counting.store(false, std::memory_order_relaxed); }
inline AllocationCount counted() { return detail::count; }
inline void resetCount() { detail::count = {}; }

}  // namespace bench

extern "C" {
void* malloc(size_t size) {
    bench::detail::countAllocation();
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    bench::detail::countAllocation();
    return __libc_calloc(count, size);
}
void* realloc(void* block, size_t size) {
    bench::detail::countAllocation();
    return __libc_realloc(block, size);
}
void* memalign(size_t alignment, size_t size) {
    bench::detail::countAllocation();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    bench::detail::countAllocation();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    bench::detail::countAllocation();
    void* block = __libc_memalign(alignment, size);
    if (block == nullptr && size != 0) return ENOMEM;
    *out = block;
    return 0;
}
void free(void* block) { __libc_free(block); }
}
