#pragma once

namespace quorvale {

// Process-wide values set during start-up.
struct CommonConstants {
    // The screen's full-screen size in pixels (stage set-up).
    static inline double STAGE_WIDTH = 0;
    static inline double STAGE_HEIGHT = 0;
    // The asset scale, 1 or 2: asset folders are "assets/1x" or "assets/2x", and layout offsets are
    // multiplied by it.
    static inline double ASSETS_SCALE_FACTOR = 2;
    // min(stage width / camera width, stage height / camera height) of the current level's start
    // location, set at each level start.
    static inline double SCREEN_SCALE_FACTOR = 0;
    // An ads switch that nothing reads.
    static inline int SHOW_ADS = 1;
};

}  // namespace quorvale
