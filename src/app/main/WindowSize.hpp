#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvale {

// The size of the desktop window, and so of the stage: the game lays out for it at start.
struct WindowSize {
    int width = 1280;
    int height = 720;
    bool operator==(const WindowSize&) const = default;
};

inline constexpr WindowSize kDefaultWindowSize{1280, 720};
// Each side from 240 pixels (the smallest asset scale still has room) to 8K.
inline constexpr int kMinWindowSide = 240;
inline constexpr int kMaxWindowWidth = 7680;
inline constexpr int kMaxWindowHeight = 4320;

// "WxH" ("1024x768"): two whole numbers within the limits above; nullopt, with the reason in *error.
std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error = nullptr);

// The window of a run: the command line's value when given, else the setting's when not empty, else
// the default. A value that does not read is refused: *message tells why, and the default is used.
WindowSize chooseWindowSize(const std::optional<std::string>& option, const std::string& setting,
                            std::string* message = nullptr);

}  // namespace quorvale
