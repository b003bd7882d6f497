#pragma once

#include <memory>

#include "engine/controls/IGestureSource.hpp"

namespace quorvale {

class GestureController;
namespace platform {
class DisplayObject;
}

// Gestures from the toolkit for the engine: a gesture controller with the game's swipe, press and lift
// detectors on a display object (the level screen, so that touches anywhere on it count).
class ToolkitGestureSource final : public engine::IGestureSource {
public:
    explicit ToolkitGestureSource(std::shared_ptr<platform::DisplayObject> initiator);
    ~ToolkitGestureSource() override;

    void connect(engine::IGestureSink& sink, const pugi::xml_node& gestures) override;
    void applyScheme(const std::string& id) override;
    void disconnect() override;

private:
    std::weak_ptr<platform::DisplayObject> initiator_;
    std::unique_ptr<GestureController> controller_;
};

}  // namespace quorvale
