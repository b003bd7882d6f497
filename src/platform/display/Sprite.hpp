#pragma once

#include <optional>

#include "platform/display/DisplayObjectContainer.hpp"

namespace quorvale::platform {

// The everyday container. It can clip its children to a rectangle of its own space: drawing is cut
// to the rectangle's screen bounds (axis-aligned, intersected with any clipping above) and touches
// outside it hit nothing.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;

    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> rect) { clipRect_ = rect; }

    // Marks the subtree as static content. Drawing is batched the same either way, so this only
    // records the wish; callers may rely on the flag.
    void flatten() { flattened_ = true; }
    void unflatten() { flattened_ = false; }
    bool isFlattened() const { return flattened_; }

    Rectangle boundsIn(const Matrix& toTarget) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, const RenderState& state) override;

    // Adds "clipX", "clipY", "clipWidth" and "clipHeight" (when a clip rectangle is set).
    bool getTweenProperty(const std::string& name, double& value) const override;
    bool setTweenProperty(const std::string& name, double value) override;

private:
    std::optional<Rectangle> clipRect_;
    bool flattened_ = false;
};

}  // namespace quorvale::platform
