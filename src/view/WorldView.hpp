#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.hpp"
#include "engine/engine/IWorldView.hpp"
#include "platform/display/Point.hpp"
#include "view/ViewContext.hpp"
#include "view/ViewObjectKinds.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
class ParticleSystem;
class Sprite;
}  // namespace quorvale::platform

namespace quorvale::view {

class BaseShortEffect;
class ScoreViewObject;
class BaseViewObject;
class Camera;
class DynamicViewObject;
class GateViewObject;
class PlatformViewObject;
class StaticAnimatedViewObject;

// Draws one running level: five named layers in the container the engine gives (the level
// controller's layer, which it keeps owning: the view empties it at the end and never disposes it),
// the tiled background baked with the decoration and platform pictures into one static batch, one view
// object per entity, the camera, pick-up bursts and sounds, culling and score pop-ups. It reads the
// model and never changes it.
//
// "worldviewevent.ready" is sent exactly once, when the views are built, every crate view has its movie
// or has found that it cannot get one, and the ninja view has its speech bubbles answered; when all of
// them are answered at once, it comes at the end of runWorld().
class WorldView final : public engine::IWorldView {
public:
    WorldView(engine::WorldModel& model, std::shared_ptr<platform::DisplayObjectContainer> container,
              ViewContext context, ViewObjectKinds kinds = ViewObjectKinds::defaults());
    ~WorldView() override;

    // A factory for the engine: one WorldView per level on this context (a null random source is
    // replaced by a seeded one of the view's own; the constants are the engine's).
    static engine::WorldViewFactory factory(ViewContext context, ViewObjectKinds kinds = ViewObjectKinds::defaults());

    void initialize(int userGlobalLevelIndex) override;
    void prepareWeapons(const std::vector<WeaponLook>& weapons) override;
    void runWorld() override;
    void render() override;
    void pause(bool state) override;
    void gameComplete() override;
    void gameContinue() override;
    void darkBG(bool state) override;
    void drawReceivePoints(double value, const engine::Vec2& position) override;
    void destroy() override;

    // The background theme of a level: "1" for global indexes 0 to 19, "3" for 20 to 39, "2" after;
    // for the platform texture "platform5a", the empty text (it is used without a theme).
    static std::string getAssetsIndexAccordingToLevel(int globalLevelIndex, const std::string& platformTexture = {});

    const std::shared_ptr<platform::DisplayObjectContainer>& container() const { return container_; }
    std::shared_ptr<platform::Sprite> layer(const std::string& name) const;
    Camera* camera() const { return camera_.get(); }
    const std::vector<std::shared_ptr<DynamicViewObject>>& dynamicViews() const { return dynamicList_; }
    const std::vector<std::shared_ptr<StaticAnimatedViewObject>>& shadowViews() const { return shadowViews_; }
    const std::vector<std::shared_ptr<PlatformViewObject>>& platformViews() const { return platformViews_; }
    const std::shared_ptr<GateViewObject>& gateView() const { return gateView_; }
    const std::shared_ptr<DynamicViewObject>& vevadView() const { return vevadView_; }
    // The pick-up bursts (asset scale 2 only): "gem", "scroll", "hourglass".
    std::shared_ptr<platform::ParticleSystem> pickupParticles(const std::string& type) const;
    std::size_t livePopUps() const { return popUps_ ? popUps_->size() : 0; }
    bool popUpListExists() const { return popUps_.has_value(); }
    int waitingCrates() const { return waitingCrates_; }
    bool readySent() const { return readySent_; }
    bool isGameComplete() const { return gameCompleteFlag_; }
    double cullWidth() const { return cameraViewWidth_; }
    double cullHeight() const { return cameraViewHeight_; }

private:
    void buildLayers();
    void buildViews();
    void buildCrates();
    void drawBackground();
    void createCamera();
    void addToDynamicList(const std::shared_ptr<DynamicViewObject>& view);
    void listenToRemoval(DynamicViewObject* view);
    void onCrateAnswered(BaseViewObject* crate);
    void sendReady();
    void sendReadyWhenDone();
    void hideNotVisibleObject(BaseViewObject& view, int ninjaX, int ninjaY);
    void onDieAnimComplete(DynamicViewObject* view, const std::string& type);
    bool isLeaving(const DynamicViewObject* view) const;
    void checkProcessParticles(const std::string& type, double x, double y);
    platform::Point cameraTarget() const;
    void retire(std::shared_ptr<platform::EventDispatcher> object);
    // Score pop-ups made with the level and shown again and again: a score in the middle of the level
    // makes none (more come only when more than these are in the air at once).
    static constexpr std::size_t kPreparedPopUps = 4;
    void preparePopUps();
    std::shared_ptr<ScoreViewObject> makePopUp(double value);

    engine::WorldModel* model_;
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    ViewContext context_;
    ViewObjectKinds kinds_;
    engine::SeededRandom ownRandom_;
    std::map<std::string, std::shared_ptr<platform::Sprite>> layers_;
    std::vector<std::string> layerOrder_;
    std::unique_ptr<Camera> camera_;
    std::shared_ptr<DynamicViewObject> vevadView_;
    std::shared_ptr<GateViewObject> gateView_;
    std::vector<std::shared_ptr<PlatformViewObject>> platformViews_;
    std::vector<std::shared_ptr<DynamicViewObject>> dynamicList_;
    // Views whose removal came during the render pass: they leave the list when it ends.
    bool passing_ = false;
    bool leftDuringPass_ = false;
    std::vector<const DynamicViewObject*> leaving_;
    std::vector<std::shared_ptr<StaticAnimatedViewObject>> shadowViews_;
    std::size_t numShadows_ = 0;
    std::optional<std::vector<std::shared_ptr<BaseShortEffect>>> popUps_;
    std::vector<std::shared_ptr<BaseShortEffect>> popUpRoom_;  // the list's storage until its first pop-up
    std::vector<std::shared_ptr<ScoreViewObject>> sparePopUps_;
    std::map<std::string, std::shared_ptr<platform::ParticleSystem>> pickupParticles_;
    std::shared_ptr<platform::Sprite> particlesLayer_;
    std::shared_ptr<platform::Sprite> shadowParticlesLayer_;
    // Objects taken out during one of their own callbacks, released at the next render.
    std::vector<std::shared_ptr<platform::EventDispatcher>> retired_;
    double screenScale_ = 1;
    bool particles_ = false;
    int userGlobalLevelIndex_ = 0;
    std::vector<std::pair<std::string, std::string>> weapons_;  // key and texture, for the ninja view
    int waitingCrates_ = 0;
    bool buildingWorld_ = false;
    bool waitingBubbles_ = false;
    bool readySent_ = false;
    double cameraViewWidth_ = 0;
    double cameraViewHeight_ = 0;
    bool gameCompleteFlag_ = false;
    bool destroyed_ = false;
};

}  // namespace quorvale::view
