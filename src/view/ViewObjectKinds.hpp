#pragma once

#include <functional>
#include <memory>

namespace quorvale::engine {
class Lantern;
class Monster;
class Shadow;
class Vevad;
}  // namespace quorvale::engine

namespace quorvale::view {

class DynamicViewObject;
class StaticAnimatedViewObject;

// Makes the views of the entity kinds that have views of their own elsewhere (lanterns, shadows,
// monsters, the ninja); the world view asks these for every such entity. A shadow view that also is
// an IShadowView is told when the ninja is in some shadow.
struct ViewObjectKinds {
    std::function<std::shared_ptr<DynamicViewObject>(engine::Lantern&)> lantern;
    std::function<std::shared_ptr<StaticAnimatedViewObject>(engine::Shadow&)> shadow;
    std::function<std::shared_ptr<DynamicViewObject>(engine::Monster&)> monster;
    std::function<std::shared_ptr<DynamicViewObject>(engine::Vevad&)> vevad;

    // The game's own views of lanterns, shadows, monsters and the ninja.
    static ViewObjectKinds defaults();
};

class IShadowView {
public:
    virtual ~IShadowView() = default;
    virtual void setVevadInShadowsSomewhere(bool state) = 0;
};

}  // namespace quorvale::view
