#pragma once

#include <optional>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

// The everyday container. It can clip its children to a rectangle of its own space: drawing is cut
// to the rectangle's screen bounds (axis-aligned, intersected with any clipping above) and touches
// outside it hit nothing.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;

    const std::optional<Rectangle>& clipRect() const { return clipRect_; }
    void setClipRect(std::optional<Rectangle> rect) { clipRect_ = rect; }

    // Freezes the subtree into one static batch: the next draw records the children's quads once, in
    // the sprite's own space, and from then on every draw sends the recording without visiting the
    // children. Changes below the sprite do not show until flatten() is called again (which records
    // anew) or unflatten(). Clip rectangles inside a flattened sprite are not applied; its own is.
    void flatten() {
        flattened_ = true;
        recorded_ = false;
        batch_.clear();
    }
    void unflatten() {
        flattened_ = false;
        recorded_ = false;
        batch_.clear();
    }
    bool isFlattened() const { return flattened_; }
    // The quads of the static batch (empty before its first draw).
    std::size_t batchSize() const { return batch_.size(); }

    Rectangle boundsIn(const Matrix& toTarget) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, const RenderState& state) override;

    // Adds "clipX", "clipY", "clipWidth" and "clipHeight" (when a clip rectangle is set).
    bool getTweenProperty(const std::string& name, double& value) const override;
    bool setTweenProperty(const std::string& name, double value) override;

private:
    void renderContent(Renderer& renderer, const RenderState& state);

    std::optional<Rectangle> clipRect_;
    bool flattened_ = false;
    bool recorded_ = false;
    std::vector<Renderer::RecordedQuad> batch_;
};

}  // namespace quorvale::platform
