#pragma once

#include <memory>
#include <vector>

#include "engine/engine/IWorldView.hpp"

namespace quorvale::platform {
class Juggler;
class DelayedCall;
}  // namespace quorvale::platform

namespace quorvale::engine {

class WorldModel;

// How long the null view's clips take (seconds).
struct NullViewTiming {
    double knocked = 0.5;
    double dies = 1.0;
    double goToGate = 0.8;
    double teleport = 0.4;
    // A view that never answers (to test the engine's watchdogs).
    bool answers = true;
};

// A view that draws nothing: it reports ready at once and answers the animations the engine waits
// for (the ninja's knocked, death and gate walks, a teleporting monster's hide and show) after set
// delays on the clock, as a real view would when its clips end. Headless runs and tests use it.
class NullWorldView final : public IWorldView {
public:
    using Timing = NullViewTiming;

    NullWorldView(WorldModel& model, platform::Juggler& clock, Timing timing);
    NullWorldView(WorldModel& model, platform::Juggler& clock) : NullWorldView(model, clock, Timing{}) {}
    ~NullWorldView() override;

    // A factory for the engine, on the given clock.
    static WorldViewFactory factory(platform::Juggler& clock, Timing timing = {});

    void initialize(int userGlobalLevelIndex) override { levelIndex_ = userGlobalLevelIndex; }
    void runWorld() override;
    void render() override { ++renders_; }
    void pause(bool state) override { paused_ = state; }
    void gameComplete() override { complete_ = true; }
    void gameContinue() override { complete_ = false; }
    void darkBG(bool state) override { dark_ = state; }
    void drawReceivePoints(double, const Vec2&) override { ++pointPopUps_; }
    void destroy() override;

    int levelIndex() const { return levelIndex_; }
    int renders() const { return renders_; }
    bool paused() const { return paused_; }
    bool complete() const { return complete_; }
    bool dark() const { return dark_; }
    int pointPopUps() const { return pointPopUps_; }

private:
    void answerLater(platform::EventDispatcher& entity, const std::string& type, double seconds);

    WorldModel& model_;
    platform::Juggler& clock_;
    Timing timing_;
    std::vector<std::shared_ptr<platform::DelayedCall>> pending_;
    int levelIndex_ = 0;
    int renders_ = 0;
    bool paused_ = false;
    bool complete_ = false;
    bool dark_ = false;
    int pointPopUps_ = 0;
    bool destroyed_ = false;
};

}  // namespace quorvale::engine
