#pragma once

#include <memory>
#include <vector>

#include "engine/core/ReusedEvent.hpp"
#include "platform/EventDispatcher.hpp"
#include "view/ViewConstants.hpp"
#include "view/ViewContext.hpp"

namespace quorvale {
namespace engine {
class IWorldEntity;
}
namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class IAnimatable;
class Image;
class Sprite;
}  // namespace platform
}  // namespace quorvale

namespace quorvale::view {

// The view of one world entity: builds its display objects from named textures, follows the entity,
// plays its animations on the animation clock, pauses them with the level and reports the end of its
// removal with "DIE_ANIM_COMPLETE" (sent by the view itself; its payload is a DieAnimCompleteData, its
// type empty when the view names none).
//
// Life: constructed with its entity; initialize() (once) keeps the layer and builds; updateView() when
// the entity is dirty or dead; pause(); destroy() (once), after which nothing of it runs. A missing
// texture or clip builds the view without that part (traced), never fails.
class BaseViewObject : public platform::EventDispatcher {
public:
    explicit BaseViewObject(engine::IWorldEntity& model) : model_(&model) {}
    ~BaseViewObject() override;

    // True takes the view's pausable animations that are on the clock off it; false puts back exactly
    // those (and whatever the view's own sequence put on the clock meanwhile).
    virtual void pause(bool state);
    // Keeps the layer (and its particles sublayer, when it has one) and the context, then builds.
    virtual void initialize(std::shared_ptr<platform::DisplayObjectContainer> container, const ViewContext& context);
    virtual void loadFlump() {}
    virtual void updateView() {}
    virtual void stopSound() {}
    virtual void destroy();

    const std::shared_ptr<platform::DisplayObject>& view() const { return view_; }
    void setView(std::shared_ptr<platform::DisplayObject> view) { view_ = std::move(view); }
    engine::IWorldEntity* model() const { return model_; }
    void setModel(engine::IWorldEntity* model) { model_ = model; }
    int viewWidth() const { return viewWidth_; }
    int viewHeight() const { return viewHeight_; }
    bool paused() const { return paused_; }
    bool destroyed() const { return destroyed_; }

protected:
    // Builds the display objects; the base records the view's size (cut to whole numbers).
    virtual void drawContent();
    void recordSize(double width, double height);

    // The animation clock, through the pause rule: while the view is paused a put-on is remembered and
    // made at the resume; a resume puts back exactly what the pause took off.
    void putOnClock(const std::shared_ptr<platform::IAnimatable>& animatable);
    void takeOffClock(const platform::IAnimatable* animatable);
    bool onClock(const platform::IAnimatable* animatable) const;
    // What a pause takes off the clock (of these, the ones on it) and a resume puts back.
    virtual std::vector<std::shared_ptr<platform::IAnimatable>> pausable() const { return {}; }

    // An untouchable container at the entity's position, with the entity's scales and/or rotation.
    std::shared_ptr<platform::Sprite> newContainer(bool scales, bool rotation) const;
    // Makes the container the view and adds it on top of the draw container.
    void showContainer(const std::shared_ptr<platform::Sprite>& container);
    // Sends the removal report, with a type or none.
    void reportRemoval(const std::string& type = {});
    // Adds a particle system (may be null) to the particles sublayer and the clock.
    void addParticles(const std::shared_ptr<class platform::ParticleSystem>& system);
    // Takes a particle system (may be null) out of its container and off the clock, and disposes it.
    void releaseParticles(std::shared_ptr<class platform::ParticleSystem>& system);
    // Stops a clip, takes it off the clock and out of its container, and disposes it.
    void releaseClip(std::shared_ptr<class platform::MovieClip>& clip);
    // An image of the named texture; nullptr (and a trace naming what it was for) when there is none.
    std::shared_ptr<platform::Image> namedImage(const std::string& name, const std::string& forWhat) const;
    // Takes an image (may be null) out of its container, disposes it and forgets it.
    static void releaseImage(std::shared_ptr<platform::Image>& image);

    engine::IWorldEntity* model_;
    std::shared_ptr<platform::DisplayObject> view_;
    std::shared_ptr<platform::DisplayObjectContainer> drawContainer_;
    std::shared_ptr<platform::DisplayObjectContainer> particlesContainer_;
    ViewContext context_;
    int viewWidth_ = 0;
    int viewHeight_ = 0;

private:
    bool paused_ = false;
    bool destroyed_ = false;
    std::vector<std::shared_ptr<platform::IAnimatable>> heldOff_;
    // Made with the view, so that a removal in the middle of a level allocates nothing.
    engine::ReusedEvent removal_{ViewObjectEvent::DIE_ANIM_COMPLETE, DieAnimCompleteData{}};
};

}  // namespace quorvale::view
