#include "toolkit/panels/KivPanelPreloader.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

KivPanelPreloader::KivPanelPreloader(double alpha) : _backAlpha(alpha) {
    addEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this, [this](platform::Event&) { onAddedToStage(); });
}

KivPanelPreloader::~KivPanelPreloader() {
    if (_animation) {
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(_animation.get());
    }
}

void KivPanelPreloader::onAddedToStage() {
    removeEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this);
    platform::Stage* stage = this->stage();
    if (stage == nullptr) return;
    _back = std::make_shared<platform::Quad>(stage->stageWidth(), stage->stageHeight(), 0x000000);
    _back->setAlpha(_backAlpha);
    addChild(_back);

    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets == nullptr) return;
    auto frames = assets->getTextures("preloader");
    std::erase(frames, nullptr);
    if (frames.empty()) return;
    _animation = std::make_shared<platform::MovieClip>(frames, FPS);
    _animation->setTouchable(false);
    _animation->setScale(CommonConstants::STAGE_WIDTH / (400 * CommonConstants::ASSETS_SCALE_FACTOR));
    _animation->setPosition((stage->stageWidth() - _animation->width()) * 0.5,
                            (stage->stageHeight() - _animation->height()) * 0.5);
    addChild(_animation);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(_animation);
}

void KivPanelPreloader::destroy() {
    removeEventListener(platform::DisplayEvent::ADDED_TO_STAGE, this);
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
    if (_animation) {
        _animation->stop();
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().remove(_animation.get());
        _animation->removeFromParent(true);
        _animation.reset();
    }
}

}  // namespace quorvale
