/*
 * Checks how a window size is read from text and how one is picked when two sources may name it.
 * Both tests run a table of cases through a loop, so a new rule mostly needs a new row. The first
 * holds parseWindowSize to its limits and its error text; the second holds chooseWindowSize to its
 * order of sources and to the message it leaves on a refusal.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/main/WindowSize.hpp"

namespace quorvale {
namespace {

struct SizeCase {
    const char* text;
    std::optional<WindowSize> expected;
};

TEST(WindowSize, ReadsWidthByHeightWithinTheLimitsAndRefusesTheRest) {
    // The limits are tried from both sides: 240x240 and 7680x4320 are read, while 239, 7681 and
    // 4321, each one step further, are refused.
    const SizeCase cases[] = {
        {"1280x720", WindowSize{1280, 720}},
        {"1024X768", WindowSize{1024, 768}},
        {"479x320", WindowSize{479, 320}},
        {"240x240", WindowSize{240, 240}},
        {"7680x4320", WindowSize{7680, 4320}},
        {"", std::nullopt},
        {"1280", std::nullopt},
        {"1280x", std::nullopt},
        {"x720", std::nullopt},
        {"wide x tall", std::nullopt},
        {"1280x720x2", std::nullopt},
        {"-1280x720", std::nullopt},
        {"+1280x720", std::nullopt},
        {" 1280x720", std::nullopt},
        {"1280.5x720", std::nullopt},
        {"0x0", std::nullopt},
        {"239x720", std::nullopt},
        {"1280x239", std::nullopt},
        {"7681x720", std::nullopt},
        {"1280x4321", std::nullopt},
        {"99999999999x720", std::nullopt},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto size = parseWindowSize(c.text, &error);
        EXPECT_EQ(size, c.expected) << "'" << c.text << "'";
        // A size and an error exclude each other: the error stays empty exactly when a size comes
        // back.
        EXPECT_EQ(error.empty(), c.expected.has_value()) << "'" << c.text << "': " << error;
        if (!c.expected) {
            EXPECT_NE(error.find(std::string("'") + c.text + "'"), std::string::npos) << error;
        }
    }
}

TEST(WindowSize, TheCommandLineWinsOverTheSettingAndABadValueFallsBackToTheDefault) {
    struct Case {
        std::optional<std::string> option;
        std::string setting;
        WindowSize expected;
        const char* message;  // a part of the message, or "" for none
    };
    // An option that is present but empty still counts as given: the last row ends at the default,
    // not at the 1024x768 of the setting.
    const Case cases[] = {
        {std::nullopt, "", kDefaultWindowSize, ""},
        {std::nullopt, "1024x768", {1024, 768}, ""},
        {"1680x720", "1024x768", {1680, 720}, ""},
        {"1680x720", "", {1680, 720}, ""},
        {std::nullopt, "big", kDefaultWindowSize, "the setting window_size: 'big'"},
        {"0x0", "1024x768", kDefaultWindowSize, "--window: '0x0'"},
        {"", "1024x768", kDefaultWindowSize, "--window: ''"},
    };
    for (const auto& c : cases) {
        std::string message;
        EXPECT_EQ(chooseWindowSize(c.option, c.setting, &message), c.expected) << c.option.value_or("(none)");
        if (*c.message == '\0') {
            EXPECT_EQ(message, "");
        } else {
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
            EXPECT_NE(message.find("using 1280x720"), std::string::npos) << message;
        }
    }
}

}  // namespace
}  // namespace quorvale
