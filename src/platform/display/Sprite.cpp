/*
 * Cuts bounds, hits and drawing to the clip rectangle and leaves the rest to the container.
 * Drawing passes through render, which sets the clip, to renderContent, which walks the children
 * or replays the batch. The inline flatten and unflatten only reset flags and the batch, so
 * recording waits for the next draw.
 */
#include "platform/display/Sprite.hpp"

#include "platform/display/Renderer.hpp"

namespace quorvale::platform {

Rectangle Sprite::boundsIn(const Matrix& toTarget) const {
    Rectangle b = DisplayObjectContainer::boundsIn(toTarget);
    if (!clipRect_) return b;
    return b.intersection(toTarget.transformRect(*clipRect_));
}

DisplayObject* Sprite::hitTest(const Point& localPoint) {
    if (clipRect_ && !clipRect_->contains(localPoint)) return nullptr;
    return DisplayObjectContainer::hitTest(localPoint);
}

void Sprite::renderContent(Renderer& renderer, const RenderState& state) {
    if (!flattened_) {
        renderChildren(renderer, state);
        return;
    }
    if (!recorded_) {
        // The identity matrix keeps the sprite's own placement out of the batch; state supplies it
        // on each replay, so moving the sprite needs no new recording.
        RenderState own{Matrix(), 1.0, BlendMode::Normal};
        renderer.beginRecording(batch_);
        renderChildren(renderer, own);
        renderer.endRecording();
        recorded_ = true;
    }
    renderer.drawRecorded(batch_, state);
}

void Sprite::render(Renderer& renderer, const RenderState& state) {
    if (!clipRect_) {
        renderContent(renderer, state);
        return;
    }
    // On false nothing was pushed, so reaching popClipRect would unbalance the clips set further
    // up.
    if (!renderer.pushClipRect(state.matrix.transformRect(*clipRect_))) return;  // nothing visible
    renderContent(renderer, state);
    renderer.popClipRect();
}

bool Sprite::getTweenProperty(const std::string& name, double& value) const {
    // Without a clip rectangle these names fall through to the container.
    if (clipRect_) {
        if (name == "clipX") return value = clipRect_->x, true;
        if (name == "clipY") return value = clipRect_->y, true;
        if (name == "clipWidth") return value = clipRect_->width, true;
        if (name == "clipHeight") return value = clipRect_->height, true;
    }
    return DisplayObjectContainer::getTweenProperty(name, value);
}

bool Sprite::setTweenProperty(const std::string& name, double value) {
    if (clipRect_) {
        if (name == "clipX") return clipRect_->x = value, true;
        if (name == "clipY") return clipRect_->y = value, true;
        if (name == "clipWidth") return clipRect_->width = value, true;
        if (name == "clipHeight") return clipRect_->height = value, true;
    }
    return DisplayObjectContainer::setTweenProperty(name, value);
}

}  // namespace quorvale::platform
