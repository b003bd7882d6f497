#pragma once

#include <functional>

#include "engine/controls/IGestureSource.hpp"
#include "engine/core/Geometry.hpp"
#include "engine/headless/RunFile.hpp"

namespace quorvale::engine {

// Records what a gesture source delivers to the controls, stamped with the tick it arrives before, so
// that a live play can be replayed exactly. Points are recorded in world units.
class RunRecorder final : public IGestureSource, private IGestureSink {
public:
    using TickCounter = std::function<long()>;
    using ToWorld = std::function<Vec2(double x, double y)>;

    RunRecorder(IGestureSource& inner, TickCounter tick, ToWorld toWorld);

    void connect(IGestureSink& sink, const pugi::xml_node& gestures) override;
    void applyScheme(const std::string& id) override { inner_.applyScheme(id); }
    void disconnect() override;

    RunFile& run() { return run_; }

private:
    void onSwipe(const SwipeInput& swipe) override;
    void onPress(double x, double y) override;
    void onLift(double x, double y) override;
    void record(RunEvent event);
    void recordPoint(RunEvent::Kind kind, double x, double y);

    IGestureSource& inner_;
    TickCounter tick_;
    ToWorld toWorld_;
    IGestureSink* sink_ = nullptr;
    RunFile run_;
};

class ScriptedGestureSource;

// Plays a run's gestures into a scripted source, each before the render of its tick.
class RunPlayer {
public:
    RunPlayer(const RunFile& run, ScriptedGestureSource& source) : run_(run), source_(source) {}
    // Delivers every gesture of the tick (and any earlier one not yet delivered).
    void deliver(long tick);
    bool finished() const { return next_ >= run_.events.size(); }

private:
    const RunFile& run_;
    ScriptedGestureSource& source_;
    std::size_t next_ = 0;
};

}  // namespace quorvale::engine
