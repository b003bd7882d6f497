#pragma once

#include <memory>
#include <string>

namespace quorvale {

namespace engine {
struct FueStepData;
}
namespace platform {
class DisplayObjectContainer;
}

class GestureHintAnimation;

// The first-use gesture hints of the HUD: at most one looping hint animation at a time, drawn into the
// given container (the HUD). A new step replaces the current hint; a step without a hint only removes it.
// Replacing a wall-jump hint reports first-use step 20 "ClimbWallSwipe" (with the game-play id) to the
// registry's telemetry, which sends each step once per installation.
class GestureHintUI {
public:
    static constexpr int kWallJumpFueStep = 20;
    static inline const std::string WALL_JUMP_FUE_NAME = "ClimbWallSwipe";

    explicit GestureHintUI(std::weak_ptr<platform::DisplayObjectContainer> container);
    ~GestureHintUI();
    GestureHintUI(const GestureHintUI&) = delete;
    GestureHintUI& operator=(const GestureHintUI&) = delete;

    void show(const engine::FueStepData& data);
    // Passed to the current animation (and kept for the next one).
    void setPause(bool paused);
    // Destroys and removes the current animation, without telemetry, and drops the container. Later
    // calls to show() do nothing.
    void destroy();

    // The current hint kind (GestureHintType; empty before the first step).
    const std::string& kind() const { return kind_; }
    const std::shared_ptr<GestureHintAnimation>& current() const { return current_; }

private:
    void removeCurrent(bool report);

    std::weak_ptr<platform::DisplayObjectContainer> container_;
    std::string kind_;
    std::shared_ptr<GestureHintAnimation> current_;
    bool paused_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale
