#pragma once

namespace quorvale {

// The screen density of the device, in dots per inch, as the gestures use it (tap slope, swipe
// distances).
//
// On the desktop it is the setting "screen_dpi" (environment QUORVALE_SCREEN_DPI or settings.json)
// when that holds a positive number; otherwise SDL's value for the first display when SDL has one;
// otherwise kFallbackDpi, a common desktop monitor. The value is found on first use and then kept,
// except that the fallback is not kept while SDL's video is not yet running, so a use before the
// window opens does not pin it.
class ScreenDensity {
public:
    static constexpr double kFallbackDpi = 96.0;

    static double dpi();
    // Replaces the value (tests, or a platform that knows better); a value that is not a positive
    // number forgets it, so the next dpi() looks it up again.
    static void setDpi(double dpi);
};

}  // namespace quorvale
