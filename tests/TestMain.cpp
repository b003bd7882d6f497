#include <gtest/gtest.h>

#include <cstdlib>

// Leaks of the graphics driver are not ours to fix (tests that open a window pin the driver's
// libraries with pinGraphicsDriver() so these names can still be matched at exit).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libLLVM\nleak:libgallium\nleak:mesa\nleak:libGLX\nleak:libEGL\n";
}

int main(int argc, char** argv) {
    // Tests run headless unless told otherwise.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
