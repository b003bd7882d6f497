/*
 * Walks through the possible density sources and caches the first positive answer in one file-wide
 * variable, so a setting changed later goes unnoticed until setDpi clears the cache. Zero stands
 * for "no answer" in the helpers and in the cache alike.
 */
#include "toolkit/touch/ScreenDensity.hpp"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/Settings.hpp"

namespace quorvale {

namespace {
double gDpi = 0.0;  // 0: not known yet

bool usable(double value) { return std::isfinite(value) && value > 0.0; }

double fromSetting() {
    const std::string text = platform::Settings::get("screen_dpi", "");
    if (text.empty()) return 0.0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "160" gives 160, while "160dpi" stops strtod at the "d"
    // and counts as no setting.
    if (end == text.c_str() || *end != '\0' || !usable(value)) return 0.0;
    return value;
}

double fromSdl() {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return 0.0;
    float diagonal = 0.0f, horizontal = 0.0f, vertical = 0.0f;
    if (SDL_GetDisplayDPI(0, &diagonal, &horizontal, &vertical) != 0) return 0.0;
    if (usable(diagonal)) return diagonal;
    if (usable(horizontal)) return horizontal;
    return 0.0;
}
}  // namespace

double ScreenDensity::dpi() {
    if (gDpi > 0.0) return gDpi;
    if (double value = fromSetting(); value > 0.0) return gDpi = value;
    if (double value = fromSdl(); value > 0.0) return gDpi = value;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) gDpi = kFallbackDpi;
    return kFallbackDpi;
}

void ScreenDensity::setDpi(double dpi) { gDpi = usable(dpi) ? dpi : 0.0; }

}  // namespace quorvale
