#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/EngineContext.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale::platform {
class DelayedCall;
class Juggler;
}  // namespace quorvale::platform

namespace quorvale::engine {

class IEngineRules;
class IWorldView;
class Vevad;
class WorldModel;
struct LevelUserData;

// The view's answers the engine waits for on behalf of the rules.
enum class ViewAnswer { Knocked, Dies, GoToGate };

// The engine's waits on the view: a wait ends with the view's answer or, when the view never answers,
// with the engine's watchdog, and either way calls the rule back.
class IViewWaits {
public:
    virtual ~IViewWaits() = default;
    virtual void waitForView(ViewAnswer answer) = 0;
    virtual void stopWaiting(ViewAnswer answer) = 0;
};

// What every rule works on: the engine that sends the level's events and holds the command state, its
// waits on the view, the seams, and the level's model, ninja, player record and view (set at init).
struct RuleSeams {
    RuleSeams(platform::EventDispatcher& events, IEngineRules& commands, IViewWaits& waits,
              const EngineContext& context)
        : events(events), commands(commands), waits(waits), context(context) {}

    platform::EventDispatcher& events;
    IEngineRules& commands;
    IViewWaits& waits;
    const EngineContext& context;
    WorldModel* model = nullptr;
    Vevad* vevad = nullptr;
    LevelUserData* userData = nullptr;
    IWorldView* view = nullptr;
    // Steps taken, one of the level tick's 16 ms each.
    long steps = 0;
    static constexpr long kStepMs = 16;

    void playSound(const std::string& name) const;
    // A first-use step reported to the telemetry.
    void trackFueStep(int step, const std::string& name) const;
    double assetScale() const { return context.constants.ASSETS_SCALE_FACTOR; }
    // A call on the level's clock, and its cancelling (on another clock when one is given).
    std::shared_ptr<platform::DelayedCall> later(double seconds, std::function<void()> call) const;
    void cancel(std::shared_ptr<platform::DelayedCall>& call) const { cancel(call, context.clock); }
    static void cancel(std::shared_ptr<platform::DelayedCall>& call, platform::Juggler* clock);
};

}  // namespace quorvale::engine
