/*
 * Checks the easing curves, functions from a ratio between 0 and 1 to a progress value, and the
 * registry that finds them by name. The two ends are compared exactly, the points between within a
 * small tolerance, and the back curves are sampled for how far they leave the range. The last test
 * adds a curve of its own to the registry, which the whole process shares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Transitions.hpp"

using namespace quorvale::platform;

namespace {

const std::vector<std::string> kBuiltIns = {
    "linear",           "easeIn",        "easeOut",       "easeInOut",       "easeOutIn",       "easeInQuad",
    "easeOutQuad",      "easeInOutQuad", "easeInCubic",   "easeOutCubic",    "easeInOutCubic",  "easeInBack",
    "easeOutBack",      "easeInOutBack", "easeOutInBack", "easeInElastic",   "easeOutElastic",  "easeInOutElastic",
    "easeOutInElastic", "easeInBounce",  "easeOutBounce", "easeInOutBounce", "easeOutInBounce",
};

struct Point {
    std::string name;
    double ratio;
    double expected;
};

}  // namespace

TEST(Transitions, EveryBuiltInStartsAtZeroAndEndsAtOneExactly) {
    for (const auto& name : kBuiltIns) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Transitions::has(name));
        auto curve = Transitions::get(name);
        // Compared exactly, as a formula alone may miss an end by a rounding error: back in at 1
        // works out as 2.70158 - 1.70158.
        EXPECT_EQ(curve(0.0), 0.0);
        EXPECT_EQ(curve(1.0), 1.0);
    }
}

TEST(Transitions, ValuesAtChosenPoints) {
    // Worked by hand. Back, with s = 1.70158: in(r) = r^2 ((s+1) r - s); out(r) = 1 + u^2 ((s+1) u + s)
    // with u = r - 1. At 0.5: out = 1 + 0.25 (-1.35079 + 1.70158) = 1.0876975.
    // Elastic out at 0.5 (period 0.3): 1 + 2^-5 sin((0.5 - 0.075) 2 pi / 0.3) = 1 + sin(150 deg) / 32.
    // Bounce out at 0.5: 7.5625 (0.5 - 1.5 / 2.75)^2 + 0.75 = 7.5625 / 484 + 0.75.
    const std::vector<Point> points = {
        {"linear", 0.3, 0.3},
        {"easeInQuad", 0.5, 0.25},
        {"easeOutQuad", 0.5, 0.75},
        {"easeOutQuad", 0.25, 0.4375},
        {"easeInOutQuad", 0.25, 0.125},
        {"easeInOutQuad", 0.75, 0.875},
        {"easeIn", 0.5, 0.125},
        {"easeOut", 0.5, 0.875},
        {"easeInCubic", 0.5, 0.125},
        {"easeOutCubic", 0.5, 0.875},
        {"easeInOut", 0.25, 0.0625},
        {"easeInOutCubic", 0.5, 0.5},
        {"easeOutIn", 0.25, 0.4375},
        {"easeOutBack", 0.5, 1.0876975},
        {"easeInBack", 0.5, -0.0876975},
        {"easeInOutBack", 0.25, -0.04384875},
        {"easeInOutBack", 0.75, 1.04384875},
        {"easeOutInBack", 0.25, 0.54384875},
        {"easeOutElastic", 0.5, 1.015625},
        {"easeInElastic", 0.5, -0.015625},
        {"easeOutBounce", 0.5, 0.765625},
        {"easeInBounce", 0.5, 0.234375},
        {"easeOutBounce", 0.2, 0.3025},
    };
    for (const auto& p : points) {
        SCOPED_TRACE(p.name + " at " + std::to_string(p.ratio));
        EXPECT_NEAR(Transitions::get(p.name)(p.ratio), p.expected, 1e-12);
    }
}

TEST(Transitions, BackCurvesOvershootAndTheOthersStayInRange) {
    double maxOut = 0.0;
    double minIn = 0.0;
    for (int i = 0; i <= 1000; ++i) {
        // Dividing whole numbers hits both ends exactly, which adding up 0.001 might not. Back out
        // peaks near r = 0.58 and back in dips near r = 0.42.
        double r = i / 1000.0;
        maxOut = std::max(maxOut, Transitions::easeOutBack(r));
        minIn = std::min(minIn, Transitions::easeInBack(r));
        EXPECT_GE(Transitions::easeOutQuad(r), 0.0);
        EXPECT_LE(Transitions::easeOutQuad(r), 1.0);
        EXPECT_GE(Transitions::easeOutBounce(r), 0.0);
        EXPECT_LE(Transitions::easeOutBounce(r), 1.0);
    }
    // The standard overshoot of 1.70158 peaks about 10 % past the end.
    EXPECT_NEAR(maxOut, 1.1, 0.001);
    EXPECT_NEAR(minIn, -0.1, 0.001);
}

TEST(Transitions, UnknownNamesFailClearlyAndCustomCurvesRegister) {
    // Caught by hand and not with EXPECT_THROW, because the message has to name the curve that was
    // asked for.
    try {
        Transitions::get("easeSideways");
        FAIL() << "no error for an unknown name";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("easeSideways"), std::string::npos);
    }
    EXPECT_FALSE(Transitions::has("easeSideways"));
    EXPECT_THROW(Transitions::registerTransition("", &Transitions::linear), std::invalid_argument);
    EXPECT_THROW(Transitions::registerTransition("empty", Transition{}), std::invalid_argument);

    // Nothing here takes the name out again, so it has to be one that no other test counts on.
    Transitions::registerTransition("testSquareRoot", [](double r) { return std::sqrt(r); });
    ASSERT_TRUE(Transitions::has("testSquareRoot"));
    EXPECT_DOUBLE_EQ(Transitions::get("testSquareRoot")(0.25), 0.5);
    auto names = Transitions::names();
    EXPECT_NE(std::find(names.begin(), names.end(), "testSquareRoot"), names.end());
    // Registering again replaces the curve.
    Transitions::registerTransition("testSquareRoot", [](double r) { return r * r * r * r; });
    // 0.5 to the fourth power; the square root would still give about 0.707.
    EXPECT_DOUBLE_EQ(Transitions::get("testSquareRoot")(0.5), 0.0625);
}
