#pragma once

#include <vector>

#include "engine/controls/IGestureSource.hpp"

namespace quorvale::engine {

// Gestures fed straight in by a test or a recorded run.
class ScriptedGestureSource final : public IGestureSource {
public:
    void connect(IGestureSink& sink, const pugi::xml_node&) override {
        sink_ = &sink;
        schemes_.push_back("default");
    }
    void applyScheme(const std::string& id) override { schemes_.push_back(id); }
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
    // Every scheme applied, the first one included.
    const std::vector<std::string>& schemes() const { return schemes_; }

private:
    IGestureSink* sink_ = nullptr;
    std::vector<std::string> schemes_;
};

}  // namespace quorvale::engine
