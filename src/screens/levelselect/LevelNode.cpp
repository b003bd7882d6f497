/*
 * Builds the picture of one level marker, open or locked, and takes it apart again. setOpened()
 * chooses the form once, and the title, highlight and star calls after it fill in what that form
 * can show. Plain pictures go through place(), which turns asset units into stage units and
 * records each image so that destroy() can remove it. A tap on the open form leaves as an event
 * carrying the index and floor stored by the setters.
 */
#include "screens/levelselect/LevelNode.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/common/Placement.hpp"
#include "screens/levelselect/LevelSelectEvent.hpp"
#include "screens/levelselect/StarsManager.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

// destroy() may already have run through dispose(); its destroyed_ flag makes this second call do
// nothing.
LevelNode::~LevelNode() { destroy(); }

// The star row is made for locked nodes too, but only buildOpen() adds it to the display.
void LevelNode::initialize() {
    setTouchable(true);
    stars_ = std::make_shared<StarsManager>();
    stars_->setTouchable(false);
}

// Returns null and adds nothing when the picture is missing, so callers test the result before
// using it. With an asset scale of 2, x = 16 lands at 32.
std::shared_ptr<platform::Image> LevelNode::place(const std::string& texture, double x, double y) {
    auto image = namedImage(texture);
    if (!image) return nullptr;
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    image->setPosition(x * s, y * s);
    image->setTouchable(false);
    addChild(image);
    images_.push_back(image);
    return image;
}

void LevelNode::setOpened(bool opened) {
    if (openedSet_ || destroyed_) return;
    openedSet_ = true;
    opened_ = opened;
    if (opened) {
        buildOpen();
    } else {
        buildLocked();
    }
}

void LevelNode::buildOpen() {
    button_ = std::make_shared<Button>();
    if (auto up = namedImage(BASE)) button_->setUpSkin(up);
    if (auto down = namedImage(BASE_PRESS)) button_->setDownSkin(down);
    button_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onTap(); });
    button_->setName(DISC_NAME);
    addChild(button_);
    // Children added later lie above the button. They are untouchable, so a tap on them still
    // reaches it.
    place(SWIRL, 16, 15);
    if (auto ribbon = place(SCROLL, 3.5, RIBBON_TOP)) ribbon->setName(RIBBON_NAME);
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    if (!stars_) initialize();
    stars_->setPosition(10 * s, 36 * s);
    addChild(stars_);
    titleLayer_ = std::make_shared<platform::Sprite>();
    titleLayer_->setTouchable(false);
    addChild(titleLayer_);
}

void LevelNode::buildLocked() {
    baseImage_ = place(BASE, 0, 0);
    place(CHAIN, 32, 16);
    // The negative scale mirrors the second chain, so the pair is symmetrical.
    if (auto left = place(CHAIN, 18, 16)) left->setScaleX(-1);
    lock_ = namedImage(LOCK);
    if (lock_) {
        const double s = CommonConstants::ASSETS_SCALE_FACTOR;
        const double baseWidth = baseImage_ ? baseImage_->width() : 0.0;
        // Centres the lock on the base: a base 60 wide and a lock 20 wide give x = 20.
        lock_->setPosition((baseWidth - lock_->width()) * 0.5, 7 * s);
        lock_->setTouchable(false);
        addChild(lock_);
    }
}

// "12" passes; "1a" and the empty string fail.
bool LevelNode::drawableTitle(const std::string& title) {
    return !title.empty() && title.find_first_not_of("0123456789") == std::string::npos;
}

void LevelNode::setTitle(const std::string& title) {
    title_ = title;
    // A title set before setOpened(true) is kept but not drawn, because buildOpen() draws none.
    if (opened_ && !titleField_) drawTitle();
}

void LevelNode::drawTitle() {
    if (destroyed_ || !titleLayer_) return;
    if (!drawableTitle(title_)) {
        Trace::warning("level node: title \"" + title_ + "\" of level " + std::to_string(index_) + " on floor " +
                       floor_ + " has characters without digit pictures; drawn without a title");
        return;
    }
    std::vector<std::string> chars, textures;
    // The two lists pair up by position: the character 7 goes with FloodStd_7.
    for (char c = '0'; c <= '9'; ++c) {
        chars.emplace_back(1, c);
        textures.push_back(DIGIT_PREFIX + c);
    }
    titleField_ = std::make_shared<KivTextureTextField>(chars, textures, title_);
    titleField_->setTouchable(false);
    titleField_->setName(TITLE_NAME);
    titleLayer_->addChild(titleField_);
    const double baseWidth = button_ ? button_->width() : 0.0;
    fitInto(*titleField_, discArea(baseWidth), TITLE_SCALE);
}

// For a base 100 wide at asset scale 2 this gives x 20, y 10, width 60 and height (31 - 5) * 2 =
// 52.
platform::Rectangle LevelNode::discArea(double baseWidth) {
    const double s = CommonConstants::ASSETS_SCALE_FACTOR;
    return {baseWidth * 0.2, DISC_TOP * s, baseWidth * 0.6, (RIBBON_TOP - DISC_TOP) * s};
}

void LevelNode::setCountStars(int count) {
    if (destroyed_) return;
    if (!stars_) initialize();
    stars_->initialize(count);
    if (!opened_) return;  // built but never shown on a locked node
    if (highlight_) stars_->blinkStars();
}

void LevelNode::onTap() {
    if (destroyed_ || !opened_) return;
    if (ISoundManager* sounds = CommonManager::instance().soundManager()) sounds->playSound(CLICK_SOUND);
    const auto keep = shared_from_this();  // a listener may destroy the node
    dispatchEventWith(LevelSelectEvent::LEVEL_SELECTED, false, LevelSelectEventData{index_, floor_});
}

void LevelNode::destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (button_) {
        button_->removeEventListener(Button::TRIGGERED, this);
        button_->destroy();
        button_->removeFromParent(true);
        button_.reset();
    }
    // The base picture is in images_ as well, so afterwards only its own reference is left to
    // drop. The lock was not made by place() and is removed separately.
    for (auto& image : images_) image->removeFromParent(true);
    images_.clear();
    baseImage_.reset();
    if (lock_) {
        lock_->removeFromParent(true);
        lock_.reset();
    }
    if (titleField_) {
        titleField_->destroy();
        titleField_->removeFromParent(true);
        titleField_.reset();
    }
    if (titleLayer_) {
        titleLayer_->removeFromParent(true);
        titleLayer_.reset();
    }
    if (stars_) {
        stars_->destroy();
        stars_->removeFromParent(true);
        stars_.reset();
    }
}

void LevelNode::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
