/*
 * Shows credits as one tall sheet that scrolls by itself and can be swiped. constructCommon stacks
 * the logo and one block per section, scales the sheet to the stage width and derives the limits
 * minPos_ and maxPos_ for its y. alignBeforeTransition then starts the slow scroll towards
 * minPos_, and the first swipe ends it and takes over. Scroll, drag and glide all move the y of
 * back_, so a running tween has to be removed before another movement begins.
 */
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

CreditsPanel::CreditsPanel() { panelName_ = PANEL_NAME; }

CreditsPanel::~CreditsPanel() = default;

// The y at which the sheet's end is reached. A sheet 2000 high on a stage of 768 with a logo of
// 100 gives -1332; one 500 high would give 168, is held at 0 and so does not scroll.
double CreditsPanel::minPosFor(double scaledSheetHeight, double stageHeight, double logoHeight) {
    return std::min(0.0, -(scaledSheetHeight - stageHeight + logoHeight));
}

// Queues the folder for the current scale, such as "assets/2x/panels/credits" for a factor of 2,
// unless the atlas is already loaded.
void CreditsPanel::pushdAssetsToLoadQueue() {
    if (assets_ == nullptr || assets_->hasAtlas(ATLAS)) return;
    const int s = static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR);
    preloadAssetsList_.emplace_back(std::filesystem::path("assets/" + std::to_string(s) + "x/panels/credits"));
}

void CreditsPanel::constructCommon() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    auto texture = [this](const std::string& name) { return assets_ != nullptr ? assets_->getTexture(name) : nullptr; };

    auto sheet = std::make_shared<platform::Sprite>();
    back_ = sheet;
    std::shared_ptr<platform::Image> logo;
    if (auto t = texture(LOGO)) {
        logo = std::make_shared<platform::Image>(t);
        logo->setY(10 * s);
        sheet->addChild(logo);
    }
    backContainer_->addChild(sheet);

    sections_ = CreditsSectionData::read(assets_ != nullptr ? assets_->getConfigXML(CONFIG) : nullptr);
    listContainer_ = std::make_shared<platform::Sprite>();
    double y = logo ? logo->y() + logo->height() + 5 * s : 10 * s;
    double smallestShift = 0.0;
    for (const auto& section : sections_) {
        auto block = std::make_shared<CreditsPanelRenderer>(assets_);
        block->init(section.sectionImg, section.sectionPersons);
        // Blocks start on whole units, and the next position is counted from the cut value: at y
        // 100.7 a block 50 high is placed at 100, and with a scale factor of 2 the next one starts
        // at 160.
        block->setY(std::trunc(y));
        y = block->y() + block->height() + 5 * s;
        smallestShift = std::min(smallestShift, block->shiftX());
        listContainer_->addChild(block);
        renderers_.push_back(std::move(block));
    }
    auto tile = texture(BACKGROUND_TILE);
    // The tile sets the sheet's width. Without one the content does, held to at least 1 because
    // the stage width is divided by it below.
    const double backWidth = tile && tile->width() > 0 ? tile->width() : std::max(1.0, sheet->width());
    // Centres the list and makes up for blocks that are shifted left. With a back 400 wide, a list
    // 300 wide and a smallest shift of -20, x is 70 instead of 50.
    listContainer_->setX(backWidth * 0.5 - listContainer_->width() * 0.5 - smallestShift);
    sheet->addChild(listContainer_);

    sheetScale_ = W / backWidth;
    sheet->setScale(sheetScale_);
    // Read after scaling, so that it is in stage units, and before the tiles are added, so that
    // they cannot lengthen the scroll.
    const double scaledHeight = sheet->height();
    maxPos_ = 0.0;
    minPos_ = minPosFor(scaledHeight, H, logo ? logo->height() : 0.0);

    auto tiles = std::make_shared<platform::Sprite>();
    if (tile && tile->height() > 0) {
        // One tile more than fits: a height of 1000 with tiles of 300 gives 4.33, cut to 4.
        const int count = static_cast<int>(scaledHeight / tile->height() + 1);
        for (int i = 0; i < count; ++i) {
            auto image = std::make_shared<platform::Image>(tile);
            // Each tile overlaps the one before by one unit, so that no seam shows: tiles 300 high
            // stand at 0, 299 and 598.
            image->setY(tile->height() * i - i);
            tiles->addChild(image);
        }
    }
    // Index 0 puts the tiles behind the logo and the list, which were added earlier.
    sheet->addChildAt(tiles, 0);
    if (logo)
        logo->setX(tiles->width() > 0 ? tiles->width() * 0.5 - logo->width() * 0.5
                                      : backWidth * 0.5 - logo->width() * 0.5);

    gesture_ = std::make_unique<GestureController>();
    gesture_->deserialize(GesturesConfig::fromAssets());
    auto swipe = std::make_shared<SwipeGestureDetector>();
    gesture_->addDetector(swipe);
    gesture_->initialize(shared_from_this());
    swipe->applyScheme(SchemeDataType::DEFAULT);
    gesture_->addEventListener(GestureControllerEvent::SWIPE, this, [this](platform::Event& e) { onSwipe(e); });

    if (auto t = texture(CLOSE_BUTTON_TEXTURE)) {
        btClose_ = std::make_shared<Button>();
        btClose_->setDefaultSkin(std::make_shared<platform::Image>(t));
        // Added to the panel, not to the sheet, so it stays in place while the credits scroll.
        addChild(btClose_);
    }
}

void CreditsPanel::alignBeforeTransition() {
    const double m = 3 * CommonConstants::ASSETS_SCALE_FACTOR;
    if (btClose_) {
        // The scale comes first, because the position below uses the scaled width and height.
        btClose_->setScale(0.6 * sheetScale_);
        btClose_->setPosition(CommonConstants::STAGE_WIDTH - btClose_->width() - m,
                              CommonConstants::STAGE_HEIGHT - btClose_->height() - m);
    }
    if (!back_) return;
    back_->setY(0);
    platform::Runtime* runtime = platform::Runtime::current();
    if (runtime == nullptr || minPos_ >= 0) return;
    autoScroll_ = true;
    // A weak pointer, so that the long tween does not keep a closed panel alive.
    std::weak_ptr<CreditsPanel> weak = std::static_pointer_cast<CreditsPanel>(shared_from_this());
    runtime->juggler()
        .tween(back_, AUTO_SCROLL_TIME, platform::Transitions::LINEAR)
        ->animate("y", minPos_)
        .setOnComplete([weak] {
            if (auto self = weak.lock()) self->autoScroll_ = false;
        });
}

void CreditsPanel::stopSheetTweens() {
    if (!back_) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().removeTweens(back_);
}

void CreditsPanel::onSwipe(platform::Event& e) {
    const auto* swipe = e.dataAs<SwipeGestureEventData>();
    if (swipe == nullptr || !back_) return;
    // Otherwise the automatic scroll or an earlier glide would go on writing y over the finger's
    // movement.
    stopSheetTweens();
    autoScroll_ = false;
    const bool ended = swipe->touchPhase == platform::TouchPhase::ENDED;
    // A positive velocity moves the sheet up. From -1300 with a minPos_ of -1332, a step of 100
    // would lead to -1400 and stops at -1332. The clamp needs minPos_ <= maxPos_, which holds
    // because minPosFor never exceeds 0.
    const double target = std::clamp(back_->y() - swipe->velocity.y * (ended ? THROW : FOLLOW), minPos_, maxPos_);
    if (!ended) {
        back_->setY(target);
        return;
    }
    // While the finger is down the sheet moves at once; after release it glides to the target, or
    // stays where it is if there is no runtime.
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        runtime->juggler().tween(back_, GLIDE_TIME)->animate("y", target);
    }
}

bool CreditsPanel::backButtonPressed() {
    simulatePressClose();
    return true;
}

// The tweens go first, while back_ is still there to identify them, then the gestures, whose
// listener points to this panel. The blocks are taken down before the atlas is removed.
void CreditsPanel::dispose() {
    if (isDisposed()) return;
    stopSheetTweens();
    if (gesture_) {
        gesture_->removeAllListeners(this);
        gesture_->destroy();
        gesture_.reset();
    }
    for (auto& block : renderers_) block->destroy();
    renderers_.clear();
    if (listContainer_) {
        listContainer_->removeFromParent(true);
        listContainer_.reset();
    }
    if (assets_ != nullptr) assets_->removeTextureAtlas(ATLAS);
    KivPanel::dispose();
}

}  // namespace quorvale
