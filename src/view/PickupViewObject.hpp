#pragma once

#include <memory>
#include <string>

#include "view/DynamicViewObject.hpp"

namespace quorvale::platform {
class MovieClip;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

// A pick-up (gem, scroll, hourglass): one looping 12 fps clip that starts on a random frame, in a
// container at the entity's position. It follows the entity while the magnet pulls it and reports its
// removal, with its type, inside the update that first finds the entity dead.
class PickupViewObject : public DynamicViewObject {
public:
    void updateView() override;
    void destroy() override;

    const std::shared_ptr<platform::MovieClip>& clip() const { return clip_; }

protected:
    struct Look {
        std::string type;    // the removal report's type
        std::string prefix;  // the clip's frames
        double clipX = 0;    // the clip's place in the container, at asset scale 1
        double clipY = 0;
        bool entityScales = false;  // the container takes the entity's scales (else its rotation)
    };
    PickupViewObject(engine::IWorldEntity& model, Look look) : DynamicViewObject(model), look_(std::move(look)) {}

    void drawContent() override;
    std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const override;

private:
    Look look_;
    std::shared_ptr<platform::Sprite> container_;
    std::shared_ptr<platform::MovieClip> clip_;
    bool reported_ = false;
};

class GemViewObject : public PickupViewObject {
public:
    static inline const std::string NAME = "gem";
    explicit GemViewObject(engine::IWorldEntity& model);
};

class ScrollViewObject : public PickupViewObject {
public:
    static inline const std::string NAME = "scroll";
    explicit ScrollViewObject(engine::IWorldEntity& model)
        : PickupViewObject(model, Look{NAME, "scrollAnimation", 0, 0, false}) {}
};

class HourglassViewObject : public PickupViewObject {
public:
    static inline const std::string NAME = "hourglass";
    explicit HourglassViewObject(engine::IWorldEntity& model)
        : PickupViewObject(model, Look{NAME, "hourglassAnimation", 0, 0, false}) {}
};

}  // namespace quorvale::view
