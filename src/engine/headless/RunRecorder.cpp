/*
 * Records gestures on their way from a source to the controls, and plays them back later. The
 * recorder is a sink to the inner source and a source to the real sink: each gesture is stamped,
 * stored, then passed on unchanged. The player walks the stored list with an index that only moves
 * forward, so it needs events sorted by tick.
 */
#include "engine/headless/RunRecorder.hpp"

#include "engine/controls/ScriptedGestureSource.hpp"

namespace quorvale::engine {

RunRecorder::RunRecorder(IGestureSource& inner, TickCounter tick, ToWorld toWorld)
    : inner_(inner), tick_(std::move(tick)), toWorld_(std::move(toWorld)) {}

void RunRecorder::connect(IGestureSink& sink, const pugi::xml_node& gestures) {
    // Set before the inner source is connected, so a gesture delivered during connect already has
    // somewhere to go.
    sink_ = &sink;
    inner_.connect(*this, gestures);
}

void RunRecorder::disconnect() {
    inner_.disconnect();
    sink_ = nullptr;
}

void RunRecorder::record(RunEvent event) {
    event.tick = tick_();
    // A full recording drops further gestures, though they still reach the controls; parse would
    // refuse a longer file.
    if (run_.events.size() < RunFile::kMaxEvents) run_.events.push_back(std::move(event));
}

void RunRecorder::onSwipe(const SwipeInput& swipe) {
    RunEvent event;
    event.kind = RunEvent::Kind::Swipe;
    event.direction = swipe.direction;
    event.strength = swipe.strength;
    event.phase = swipe.touchPhase;
    record(std::move(event));
    if (sink_) sink_->onSwipe(swipe);
}

void RunRecorder::recordPoint(RunEvent::Kind kind, double x, double y) {
    RunEvent event;
    event.kind = kind;
    // Only the stored copy is converted. The sink still gets the source's own coordinates.
    const Vec2 world = toWorld_(x, y);
    event.x = world.x;
    event.y = world.y;
    record(std::move(event));
}

void RunRecorder::onPress(double x, double y) {
    recordPoint(RunEvent::Kind::Press, x, y);
    if (sink_) sink_->onPress(x, y);
}

void RunRecorder::onLift(double x, double y) {
    recordPoint(RunEvent::Kind::Lift, x, y);
    if (sink_) sink_->onLift(x, y);
}

void RunPlayer::deliver(long tick) {
    // With events at ticks 12, 12 and 30, deliver(12) plays the first two and deliver(30) the
    // third.
    while (next_ < run_.events.size() && run_.events[next_].tick <= tick) {
        const RunEvent& e = run_.events[next_++];
        switch (e.kind) {
            case RunEvent::Kind::Press:
                source_.press(e.x, e.y);
                break;
            case RunEvent::Kind::Lift:
                source_.lift(e.x, e.y);
                break;
            case RunEvent::Kind::Swipe:
                source_.swipe(e.direction, e.strength, e.phase);
                break;
        }
    }
}

}  // namespace quorvale::engine
