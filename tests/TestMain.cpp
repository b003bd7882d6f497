#include <gtest/gtest.h>

#include <cstdlib>

// Leaks of the graphics driver are not ours to fix (tests that open a window pin the driver's
// libraries with pinGraphicsDriver() so these names can still be matched at exit).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:mesa\nleak:libGLX\nleak:libEGL\n";
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime of gcc 12 takes a dynamic TLS block for one with a glibc 2.19 header when the
// block happens to start 16 bytes past a page boundary, and then gives the leak checker a range that
// is not memory: its tracer dies at exit ("Tracer caught signal 11"). Mesa's driver, loaded with
// dlopen, puts such blocks in every thread it starts, so whether a run crashes depends only on where
// malloc places them. Without the interceptor the blocks are plain heap blocks reached through each
// thread's own TLS, so they are still scanned.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
#endif

int main(int argc, char** argv) {
    // Tests run headless unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
