/*
 * Turns the window size from the command line or the settings into a WindowSize, falling back to
 * the default when the text cannot be used. chooseWindowSize picks the one text to read,
 * parseWindowSize splits it and checks the range, and side reads each number. A failure travels up
 * as nullopt plus a reason, which chooseWindowSize wraps into its message.
 */
#include "app/main/WindowSize.hpp"

#include <charconv>

namespace quorvale {

namespace {

void setError(std::string* error, std::string text) {
    if (error != nullptr) *error = std::move(text);
}

// A whole number of digits only (no sign, no spaces), or nullopt; big values clamp above every limit.
std::optional<int> side(std::string_view digits) {
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    int value = 0;
    auto [end, code] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end check refuses trailing text: "720p" reads as 720 but stops at the p.
    if (code != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

}  // namespace

std::optional<WindowSize> parseWindowSize(std::string_view text, std::string* error) {
    // The first x splits the text, so "800x600x2" leaves "600x2" as the height, which side
    // refuses.
    const auto x = text.find_first_of("xX");
    const auto width = x == std::string_view::npos ? std::nullopt : side(text.substr(0, x));
    const auto height = x == std::string_view::npos ? std::nullopt : side(text.substr(x + 1));
    if (!width || !height) {
        setError(error, "'" + std::string(text) + "' is not a size of the form WIDTHxHEIGHT, such as 1280x720");
        return std::nullopt;
    }
    if (*width < kMinWindowSide || *height < kMinWindowSide || *width > kMaxWindowWidth || *height > kMaxWindowHeight) {
        setError(error, "'" + std::string(text) + "' is outside " + std::to_string(kMinWindowSide) + "x" +
                            std::to_string(kMinWindowSide) + " to " + std::to_string(kMaxWindowWidth) + "x" +
                            std::to_string(kMaxWindowHeight));
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

WindowSize chooseWindowSize(const std::optional<std::string>& option, const std::string& setting,
                            std::string* message) {
    // An option that is present but empty still goes to the parser and earns a message, while an
    // empty setting quietly means the default.
    if (!option && setting.empty()) return kDefaultWindowSize;
    const std::string& text = option ? *option : setting;
    std::string error;
    if (auto size = parseWindowSize(text, &error)) return *size;
    setError(message, std::string(option ? "--window" : "the setting window_size") + ": " + error + "; using " +
                          std::to_string(kDefaultWindowSize.width) + "x" + std::to_string(kDefaultWindowSize.height));
    return kDefaultWindowSize;
}

}  // namespace quorvale
