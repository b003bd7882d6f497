/*
 * Builds its content late: the constructor only listens for the stage, and onAddedToStage() makes
 * the rectangle and then the clip, because both are laid out from the stage's size. Without an
 * asset manager or usable frames there is just the rectangle. The clip is also registered with the
 * animation clock, so both destroy() and the destructor take it off.
 */
#include "toolkit/panels/KivPanelPreloader.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

KivPanelPreloader::KivPanelPreloader(double alpha) : backAlpha_(alpha) {
    addEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this, [this](platform::Event&) { onAddedToStage(); });
}

KivPanelPreloader::~KivPanelPreloader() {
    if (animation_) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(animation_.get());
    }
}

void KivPanelPreloader::onAddedToStage() {
    // Dropping the listener first means that leaving the stage and coming back does not build a
    // second rectangle and clip.
    removeEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this);
    platform::Stage* stage = this->stage();
    if (stage == nullptr) return;
    back_ = std::make_shared<platform::Quad>(stage->stageWidth(), stage->stageHeight(), 0x000000);
    back_->setAlpha(backAlpha_);
    addChild(back_);

    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets == nullptr) return;
    auto frames = assets->getTextures("preloader");
    std::erase(frames, nullptr);
    if (frames.empty()) return;
    animation_ = std::make_shared<platform::MovieClip>(frames, FPS);
    animation_->setTouchable(false);
    // A clip 400 × ASSETS_SCALE_FACTOR wide comes out STAGE_WIDTH wide. The scale is set before
    // the centring below, which reads the clip's size.
    animation_->setScale(CommonConstants::STAGE_WIDTH / (400 * CommonConstants::ASSETS_SCALE_FACTOR));
    animation_->setPosition((stage->stageWidth() - animation_->width()) * 0.5,
                            (stage->stageHeight() - animation_->height()) * 0.5);
    addChild(animation_);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(animation_);
}

void KivPanelPreloader::destroy() {
    // A panel destroyed before it reached the stage must not build itself when it is added later.
    removeEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this);
    if (back_) {
        back_->removeFromParent(true);
        back_.reset();
    }
    if (animation_) {
        animation_->stop();
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(animation_.get());
        animation_->removeFromParent(true);
        animation_.reset();
    }
}

}  // namespace quorvale
