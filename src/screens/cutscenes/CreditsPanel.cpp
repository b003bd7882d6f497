#include "screens/cutscenes/CreditsPanel.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "platform/Transitions.hpp"
#include "platform/Tween.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchPhase.hpp"
#include "screens/cutscenes/CreditsPanelRenderer.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/SchemeDataType.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"
#include "toolkit/touch/SwipeGestureEventData.hpp"

namespace quorvale {

CreditsPanel::CreditsPanel() { _panelName = PANEL_NAME; }

CreditsPanel::~CreditsPanel() = default;

double CreditsPanel::minPosFor(double scaledSheetHeight, double stageHeight, double logoHeight) {
    return std::min(0.0, -(scaledSheetHeight - stageHeight + logoHeight));
}

void CreditsPanel::pushdAssetsToLoadQueue() {
    if (_assets == nullptr || _assets->hasAtlas(ATLAS)) return;
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    _preloadAssetsList.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/credits"));
}

void CreditsPanel::constructCommon() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    auto texture = [this](const std::string& name) { return _assets != nullptr ? _assets->getTexture(name) : nullptr; };

    auto sheet = std::make_shared<platform::Sprite>();
    _back = sheet;
    std::shared_ptr<platform::Image> logo;
    if (auto t = texture(LOGO)) {
        logo = std::make_shared<platform::Image>(t);
        logo->setY(10 * s);
        sheet->addChild(logo);
    }
    _backContainer->addChild(sheet);

    _sections = CreditsSectionData::read(_assets != nullptr ? _assets->getConfigXML(CONFIG) : nullptr);
    _listContainer = std::make_shared<platform::Sprite>();
    double y = logo ? logo->y() + logo->height() + 5 * s : 10 * s;
    double smallestShift = 0.0;
    for (const auto& section : _sections) {
        auto block = std::make_shared<CreditsPanelRenderer>(_assets);
        block->init(section.sectionImg, section.sectionPersons);
        block->setY(std::trunc(y));
        y = block->y() + block->height() + 5 * s;
        smallestShift = std::min(smallestShift, block->shiftX());
        _listContainer->addChild(block);
        _renderers.push_back(std::move(block));
    }
    auto tile = texture(BACKGROUND_TILE);
    const double backWidth = tile && tile->width() > 0 ? tile->width() : std::max(1.0, sheet->width());
    _listContainer->setX(backWidth * 0.5 - _listContainer->width() * 0.5 - smallestShift);
    sheet->addChild(_listContainer);

    sheetScale_ = W / backWidth;
    sheet->setScale(sheetScale_);
    const double scaledHeight = sheet->height();
    _maxPos = 0.0;
    _minPos = minPosFor(scaledHeight, H, logo ? logo->height() : 0.0);

    auto tiles = std::make_shared<platform::Sprite>();
    if (tile && tile->height() > 0) {
        const int count = static_cast<int>(scaledHeight / tile->height() + 1);
        for (int i = 0; i < count; ++i) {
            auto image = std::make_shared<platform::Image>(tile);
            image->setY(tile->height() * i - i);
            tiles->addChild(image);
        }
    }
    sheet->addChildAt(tiles, 0);
    if (logo)
        logo->setX(tiles->width() > 0 ? tiles->width() * 0.5 - logo->width() * 0.5
                                      : backWidth * 0.5 - logo->width() * 0.5);

    _gesture = std::make_unique<GestureController>();
    _gesture->deserialize(GesturesConfig::fromAssets());
    auto swipe = std::make_shared<SwipeGestureDetector>();
    _gesture->addDetector(swipe);
    _gesture->initialize(shared_from_this());
    swipe->applyScheme(SchemeDataType::DEFAULT);
    _gesture->addEventListener(GestureControllerEvent::SWIPE, this, [this](platform::Event& e) { onSwipe(e); });

    if (auto t = texture(CLOSE_BUTTON_TEXTURE)) {
        _btClose = std::make_shared<Button>();
        _btClose->setDefaultSkin(std::make_shared<platform::Image>(t));
        addChild(_btClose);
    }
}

void CreditsPanel::alignBeforeTransition() {
    const double m = 3 * CommonConstants::ASSETS_SCALE_FACTOR;
    if (_btClose) {
        _btClose->setScale(0.6 * sheetScale_);
        _btClose->setPosition(CommonConstants::STAGE_WIDTH - _btClose->width() - m,
                              CommonConstants::STAGE_HEIGHT - _btClose->height() - m);
    }
    if (!_back) return;
    _back->setY(0);
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr || _minPos >= 0) return;
    autoScroll_ = true;
    std::weak_ptr<CreditsPanel> weak = std::static_pointer_cast<CreditsPanel>(shared_from_this());
    runtime->juggler()
        .tween(_back, AUTO_SCROLL_TIME, platform::Transitions::LINEAR)
        ->animate("y", _minPos)
        .setOnComplete([weak] {
            if (auto self = weak.lock()) self->autoScroll_ = false;
        });
}

void CreditsPanel::stopSheetTweens() {
    if (!_back) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().removeTweens(_back);
}

void CreditsPanel::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr || !_back) return;
    stopSheetTweens();
    autoScroll_ = false;
    const bool ended = swipe->touchPhase == platform::TouchPhase::ENDED;
    const double target = std::clamp(_back->y() - swipe->velocity.y * (ended ? THROW : FOLLOW), _minPos, _maxPos);
    if (!ended) {
        _back->setY(target);
        return;
    }
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().tween(_back, GLIDE_TIME)->animate("y", target);
    }
}

bool CreditsPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

void CreditsPanel::dispose() {
    if (isDisposed()) return;
    stopSheetTweens();
    if (_gesture) {
        _gesture->removeAllListeners(this);
        _gesture->destroy();
        _gesture.reset();
    }
    for (auto& block : _renderers) block->destroy();
    _renderers.clear();
    if (_listContainer) {
        _listContainer->removeFromParent(true);
        _listContainer.reset();
    }
    if (_assets != nullptr) _assets->removeTextureAtlas(ATLAS);
    KivPanel::dispose();
}

}  // namespace quorvale
