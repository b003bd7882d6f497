#pragma once

#include <string>

#include "engine/controls/IGestureSource.hpp"

namespace quorvale::engine {

// Gestures fed straight in by a test or a recorded run.
class ScriptedGestureSource final : public IGestureSource {
public:
    ScriptedGestureSource() { scheme_.reserve(32); }
    void connect(IGestureSink& sink, const pugi::xml_node&) override {
        sink_ = &sink;
        applyScheme("default");
    }
    // Kept in the room made at the start: a change of scheme in play allocates nothing.
    void applyScheme(const std::string& id) override { scheme_.assign(id); }
    void disconnect() override { sink_ = nullptr; }

    void swipe(const std::string& direction, double strength, const std::string& phase = "moved") {
        if (sink_) sink_->onSwipe({direction, phase, strength});
    }
    void press(double x = 0, double y = 0) {
        if (sink_) sink_->onPress(x, y);
    }
    void lift(double x = 0, double y = 0) {
        if (sink_) sink_->onLift(x, y);
    }

    bool connected() const { return sink_ != nullptr; }
    // The scheme applied last ("default" from the start).
    const std::string& scheme() const { return scheme_; }

private:
    IGestureSink* sink_ = nullptr;
    std::string scheme_;
};

}  // namespace quorvale::engine
