/*
 * Maps a tween's elapsed ratio to its progress through a set of easing formulas and keeps them in
 * a registry by name. The public curves pass their formula to pinned, which settles the endpoints,
 * and the two-phase variants join an "In" and an "Out" curve through combined. Lookups and custom
 * registrations share the one map that registry returns.
 */
#include "platform/Transitions.hpp"

#include <cmath>
#include <map>
#include <numbers>
#include <stdexcept>

namespace quorvale::platform {

namespace {

// Pins the endpoints so that every curve starts and ends exactly where the tween does.
template <class Curve>
double pinned(double ratio, Curve curve) {
    // Written as a negated test because NaN fails every comparison; ratio <= 0.0 would let it
    // through to the curve.
    if (!(ratio > 0.0)) return 0.0;  // also NaN
    if (ratio >= 1.0) return 1.0;
    return curve(ratio);
}

// First curve over the first half of the ratio, second curve over the second half.
template <class First, class Second>
double combined(double ratio, First first, Second second) {
    // With the quadratic curves, ratio 0.25 gives 0.5 * easeInQuad(0.5) = 0.125 and 0.75 gives 0.5
    // * easeOutQuad(0.5) + 0.5 = 0.875. The halves meet at 0.5, since the second curve starts from
    // 0 there.
    if (ratio < 0.5) return 0.5 * first(ratio * 2.0);
    return 0.5 * second(ratio * 2.0 - 1.0) + 0.5;
}

// Four pieces of parabola with the same steepness. k is d squared, so the first piece reaches k /
// (d * d) = 1 just where the second begins.
double outBounce(double r) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (r < 1.0 / d) return k * r * r;
    if (r < 2.0 / d) {
        // Centres the parabola on the low point of this bounce. At either edge r is 0.5 / d away
        // from it, which gives 0.25 + 0.75 = 1, so the pieces join without a jump; the later
        // bounces work the same way with 0.25 / d and 0.125 / d.
        r -= 1.5 / d;
        return k * r * r + 0.75;
    }
    if (r < 2.5 / d) {
        r -= 2.25 / d;
        return k * r * r + 0.9375;
    }
    r -= 2.625 / d;
    return k * r * r + 0.984375;
}

// Length of one full swing of the sine, as a part of the ratio: a curve makes a little over three
// swings.
constexpr double kElasticPeriod = 0.3;

// The map is built on the first call and lives on, so a curve registered later is found by get,
// has and names alike. Its keys are copied from the name constants, which must be initialised
// before that first call.
std::map<std::string, Transition>& registry() {
    static std::map<std::string, Transition> curves = {
        {Transitions::LINEAR, &Transitions::linear},
        {Transitions::EASE_IN, &Transitions::easeInCubic},
        {Transitions::EASE_OUT, &Transitions::easeOutCubic},
        {Transitions::EASE_IN_OUT, &Transitions::easeInOutCubic},
        {Transitions::EASE_OUT_IN, &Transitions::easeOutInCubic},
        {Transitions::EASE_IN_QUAD, &Transitions::easeInQuad},
        {Transitions::EASE_OUT_QUAD, &Transitions::easeOutQuad},
        {Transitions::EASE_IN_OUT_QUAD, &Transitions::easeInOutQuad},
        {Transitions::EASE_IN_CUBIC, &Transitions::easeInCubic},
        {Transitions::EASE_OUT_CUBIC, &Transitions::easeOutCubic},
        {Transitions::EASE_IN_OUT_CUBIC, &Transitions::easeInOutCubic},
        {Transitions::EASE_IN_BACK, &Transitions::easeInBack},
        {Transitions::EASE_OUT_BACK, &Transitions::easeOutBack},
        {Transitions::EASE_IN_OUT_BACK, &Transitions::easeInOutBack},
        {Transitions::EASE_OUT_IN_BACK, &Transitions::easeOutInBack},
        {Transitions::EASE_IN_ELASTIC, &Transitions::easeInElastic},
        {Transitions::EASE_OUT_ELASTIC, &Transitions::easeOutElastic},
        {Transitions::EASE_IN_OUT_ELASTIC, &Transitions::easeInOutElastic},
        {Transitions::EASE_OUT_IN_ELASTIC, &Transitions::easeOutInElastic},
        {Transitions::EASE_IN_BOUNCE, &Transitions::easeInBounce},
        {Transitions::EASE_OUT_BOUNCE, &Transitions::easeOutBounce},
        {Transitions::EASE_IN_OUT_BOUNCE, &Transitions::easeInOutBounce},
        {Transitions::EASE_OUT_IN_BOUNCE, &Transitions::easeOutInBounce},
    };
    return curves;
}

}  // namespace

Transition Transitions::get(const std::string& name) {
    auto& curves = registry();
    auto it = curves.find(name);
    if (it == curves.end()) throw std::invalid_argument("Transitions: no transition named \"" + name + "\"");
    // Hands out a copy: a holder keeps its curve even when the name is registered again.
    return it->second;
}

bool Transitions::has(const std::string& name) { return registry().contains(name); }

void Transitions::registerTransition(const std::string& name, Transition transition) {
    if (name.empty()) throw std::invalid_argument("Transitions: a transition needs a name");
    if (!transition) throw std::invalid_argument("Transitions: transition \"" + name + "\" has no function");
    // This also replaces built-in names. Registering "easeInQuad" changes what get returns for it,
    // but not easeInOutQuad, which calls the function directly.
    registry()[name] = std::move(transition);
}

std::vector<std::string> Transitions::names() {
    std::vector<std::string> out;
    for (const auto& [name, curve] : registry()) out.push_back(name);
    return out;
}

double Transitions::linear(double ratio) {
    return pinned(ratio, [](double r) { return r; });
}

double Transitions::easeInQuad(double ratio) {
    return pinned(ratio, [](double r) { return r * r; });
}

double Transitions::easeOutQuad(double ratio) {
    return pinned(ratio, [](double r) { return r * (2.0 - r); });
}

double Transitions::easeInOutQuad(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeInQuad, easeOutQuad); });
}

double Transitions::easeInCubic(double ratio) {
    return pinned(ratio, [](double r) { return r * r * r; });
}

double Transitions::easeOutCubic(double ratio) {
    return pinned(ratio, [](double r) {
        // inv runs from -1 to 0, so the cube rises from -1 to 0 and the added 1 shifts it to 0..1:
        // ratio 0.5 gives -0.125 + 1 = 0.875.
        double inv = r - 1.0;
        return inv * inv * inv + 1.0;
    });
}

double Transitions::easeInOutCubic(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeInCubic, easeOutCubic); });
}

double Transitions::easeOutInCubic(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeOutCubic, easeInCubic); });
}

double Transitions::easeInBack(double ratio) {
    return pinned(ratio, [](double r) {
        constexpr double s = kBackOvershoot;
        // Negative while r is below s / (s + 1), about 0.63, so the value first backs away from
        // its target: ratio 0.5 gives about -0.088.
        return r * r * ((s + 1.0) * r - s);
    });
}

double Transitions::easeOutBack(double ratio) {
    return pinned(ratio, [](double r) {
        constexpr double s = kBackOvershoot;
        double inv = r - 1.0;
        // The "In" curve mirrored in time and value, 1 - easeInBack(1 - r), so it passes 1 and
        // comes back: ratio 0.5 gives about 1.088.
        return inv * inv * ((s + 1.0) * inv + s) + 1.0;
    });
}

double Transitions::easeInOutBack(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeInBack, easeOutBack); });
}

double Transitions::easeOutInBack(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeOutBack, easeInBack); });
}

double Transitions::easeInElastic(double ratio) {
    return pinned(ratio, [](double r) {
        constexpr double p = kElasticPeriod;
        constexpr double s = p / 4.0;
        double inv = r - 1.0;
        // The shift s of a quarter period makes the sine -1 at inv = 0, so the curve arrives at 1.
        // At ratio 0 the bare formula would leave about -0.0005, which pinned replaces with 0.
        return -std::pow(2.0, 10.0 * inv) * std::sin((inv - s) * 2.0 * std::numbers::pi / p);
    });
}

double Transitions::easeOutElastic(double ratio) {
    return pinned(ratio, [](double r) {
        constexpr double p = kElasticPeriod;
        constexpr double s = p / 4.0;
        // Here the quarter-period shift makes the start exact (-1 + 1 = 0), while the fading swing
        // would still be about 0.0005 above 1 at the end; pinned settles that.
        return std::pow(2.0, -10.0 * r) * std::sin((r - s) * 2.0 * std::numbers::pi / p) + 1.0;
    });
}

double Transitions::easeInOutElastic(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeInElastic, easeOutElastic); });
}

double Transitions::easeOutInElastic(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeOutElastic, easeInElastic); });
}

double Transitions::easeInBounce(double ratio) {
    // Mirrors the bounce in time and value, so the small bounces come first.
    return pinned(ratio, [](double r) { return 1.0 - outBounce(1.0 - r); });
}

double Transitions::easeOutBounce(double ratio) { return pinned(ratio, outBounce); }

double Transitions::easeInOutBounce(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeInBounce, easeOutBounce); });
}

double Transitions::easeOutInBounce(double ratio) {
    return pinned(ratio, [](double r) { return combined(r, easeOutBounce, easeInBounce); });
}

}  // namespace quorvale::platform
