#pragma once

#include <memory>

#include "view/DynamicViewObject.hpp"

namespace quorvale::platform {
class MovieClip;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// The monk of the in-level store: an idle clip while he lives; once his entity is dead, a
// disappearing clip played once, at whose end the view reports its removal (never inside the update
// that found him dead). Without a disappearing clip the report comes in that update.
class MonkViewObject : public DynamicViewObject {
public:
    using DynamicViewObject::DynamicViewObject;
    void updateView() override;
    void destroy() override;

    const std::shared_ptr<platform::MovieClip>& idleClip() const { return idle_; }
    const std::shared_ptr<platform::MovieClip>& disappearClip() const { return disappear_; }
    bool disappearing() const { return disappearing_; }

protected:
    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> idle_;
    std::shared_ptr<platform::MovieClip> disappear_;
    bool disappearing_ = false;
};

}  // namespace quorvale::view
