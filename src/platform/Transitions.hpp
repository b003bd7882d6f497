#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvale::platform {

// An easing curve: maps the elapsed ratio of a tween (0..1) to its progress. Progress 0 is the start
// value, 1 the end value; curves may leave 0..1 in between (overshoot, elastic).
using Transition = std::function<double(double)>;

// The named easing curves that tweens use, and a registry for custom ones.
//
// Every built-in curve returns exactly 0 at ratio 0 and exactly 1 at ratio 1 (ratios outside 0..1 are
// clamped). "easeIn"/"easeOut"/... without a family name are the cubic curves; the "InOut" variants run
// the "In" curve over the first half and the "Out" curve over the second, the "OutIn" variants the other
// way round. The back curves overshoot by kBackOvershoot in every variant.
class Transitions {
public:
    static constexpr double kBackOvershoot = 1.70158;

    static inline const std::string LINEAR = "linear";
    static inline const std::string EASE_IN = "easeIn";
    static inline const std::string EASE_OUT = "easeOut";
    static inline const std::string EASE_IN_OUT = "easeInOut";
    static inline const std::string EASE_OUT_IN = "easeOutIn";
    static inline const std::string EASE_IN_QUAD = "easeInQuad";
    static inline const std::string EASE_OUT_QUAD = "easeOutQuad";
    static inline const std::string EASE_IN_OUT_QUAD = "easeInOutQuad";
    static inline const std::string EASE_IN_CUBIC = "easeInCubic";
    static inline const std::string EASE_OUT_CUBIC = "easeOutCubic";
    static inline const std::string EASE_IN_OUT_CUBIC = "easeInOutCubic";
    static inline const std::string EASE_IN_BACK = "easeInBack";
    static inline const std::string EASE_OUT_BACK = "easeOutBack";
    static inline const std::string EASE_IN_OUT_BACK = "easeInOutBack";
    static inline const std::string EASE_OUT_IN_BACK = "easeOutInBack";
    static inline const std::string EASE_IN_ELASTIC = "easeInElastic";
    static inline const std::string EASE_OUT_ELASTIC = "easeOutElastic";
    static inline const std::string EASE_IN_OUT_ELASTIC = "easeInOutElastic";
    static inline const std::string EASE_OUT_IN_ELASTIC = "easeOutInElastic";
    static inline const std::string EASE_IN_BOUNCE = "easeInBounce";
    static inline const std::string EASE_OUT_BOUNCE = "easeOutBounce";
    static inline const std::string EASE_IN_OUT_BOUNCE = "easeInOutBounce";
    static inline const std::string EASE_OUT_IN_BOUNCE = "easeOutInBounce";

    // The curve registered under name; std::invalid_argument when there is none.
    static Transition get(const std::string& name);
    static bool has(const std::string& name);
    // Registers (or replaces) a curve. std::invalid_argument for an empty name or an empty function.
    static void registerTransition(const std::string& name, Transition transition);
    // Every registered name, sorted.
    static std::vector<std::string> names();

    static double linear(double ratio);

    static double easeInQuad(double ratio);
    static double easeOutQuad(double ratio);
    static double easeInOutQuad(double ratio);

    static double easeInCubic(double ratio);
    static double easeOutCubic(double ratio);
    static double easeInOutCubic(double ratio);
    static double easeOutInCubic(double ratio);

    static double easeInBack(double ratio);
    static double easeOutBack(double ratio);
    static double easeInOutBack(double ratio);
    static double easeOutInBack(double ratio);

    static double easeInElastic(double ratio);
    static double easeOutElastic(double ratio);
    static double easeInOutElastic(double ratio);
    static double easeOutInElastic(double ratio);

    static double easeInBounce(double ratio);
    static double easeOutBounce(double ratio);
    static double easeInOutBounce(double ratio);
    static double easeOutInBounce(double ratio);

    Transitions() = delete;
};

}  // namespace quorvale::platform
