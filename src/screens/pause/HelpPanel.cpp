/*
 * Runs the help screen, one animated movie per page. Opening waits for its data: the library file
 * is queued for loading, then construct() asks for the first page and lets the base build the
 * panel once the answer is there. The opened panel shows that stored movie; after that an arrow
 * press goes through turn() and createItem() to a request whose answer lands in onGetAnimation().
 * The arrows are locked between request and answer, so turning cannot pile up requests, and
 * dispose() withdraws what is still waiting.
 */
#include "screens/pause/HelpPanel.hpp"

#include <algorithm>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Texture.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/pause/HelpPanelTransitionIn.hpp"
#include "screens/pause/HelpPanelTransitionOut.hpp"
#include "screens/pause/HelpTitleIcon.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/flump/Movie.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

namespace {

IKivFlumpAnimationMaster* flumpService() { return CommonManager::instance().flumpAnimation(); }

}  // namespace

HelpPanel::HelpPanel() {
    panelName_ = PanelNames::HELP;
    panel_parts::trackPageView(PAGE_VIEW, true);
}

void HelpPanel::pushdAssetsToLoadQueue() {
    // A library that is already held is not queued again.
    if (assets_ == nullptr || assets_->getZip(LIB_NAME) != nullptr) return;
    std::string file = LIB_FILE;
    // The asset scale is cut to a whole number: 2 gives "assets/2x/panels/help/help_flump.zip".
    file.replace(file.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    preloadAssetsList_.emplace_back(file);
}

void HelpPanel::construct() {
    // Constructed from here on: an overlay touch while the first page is awaited closes it once open.
    constructed_ = true;
    IKivFlumpAnimationMaster* flump = flumpService();
    if (flump == nullptr) {
        // With no animation service the panel still opens, but without a page and with its arrows
        // locked.
        firstAnswered_ = true;
        KivPanel::construct();
        return;
    }
    // The answer may come after the panel is gone, so the callback holds it weakly.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const std::string name = SCREENS_NAME.front();
    flump->loadAnimation(LIB_NAME, name, this, [weak, name](std::shared_ptr<flump::Movie> movie) {
        auto self = std::static_pointer_cast<HelpPanel>(weak.lock());
        // Only the first answer may build the panel; another one would construct it twice.
        if (!self || self->isDisposed() || self->firstAnswered_) return;
        self->firstAnswered_ = true;
        if (IKivFlumpAnimationMaster* service = flumpService())
            service->removeCallBackByName(LIB_NAME, name, self.get());
        // A null movie is stored as well, so a failed page does not keep the panel from opening.
        self->firstPage_ = std::move(movie);
        // Names the base on purpose: a plain construct() would come back to this override and
        // request the page again.
        self->KivPanel::construct();
    });
}

void HelpPanel::constructCommon() {
    if ((back_ = namedImage(BACKGROUND_TEXTURE))) backContainer_->addChild(back_);
    if ((btClose_ = panel_parts::namedButton(CLOSE_TEXTURE))) addChild(btClose_);
}

double HelpPanel::titleHeight() const {
    // The height comes from the texture because the ribbon itself is not made until initialized().
    auto texture = assets_ != nullptr ? assets_->getTexture(help::TitleIcon::BASE) : nullptr;
    return texture ? texture->height() : 0.0;
}

void HelpPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    if (back_ && back_->width() > 0 && back_->height() > 0) {
        // Room above and below the board for the title ribbon, which hangs half over its top edge.
        const double title = titleHeight();
        // The smaller ratio wins, so that both directions fit: a stage of 1000 x 600, a board of
        // 800 x 500 and a ribbon 100 high give min(1.25, 1.0) = 1.0.
        scale_ = std::min(W / back_->width(), H / (back_->height() + title));
        back_->setScale(scale_);
    }
    // Read after the scaling above, so the board is centred by its final width.
    backContainer_->setX((W - (back_ ? back_->width() : 0.0)) * 0.5);
    if (btClose_) btClose_->setScale(scale_);
}

void HelpPanel::initTransitions() {
    panel_parts::playSound(SOUND_OPEN);
    PanelObjects objects;
    if (btClose_) objects[CLOSE_BUTTON] = btClose_;
    objects[BACKGROUND] = backContainer_;
    openTransition_ = PanelTransition::create<HelpPanelTransitionIn>(this, objects);
    closeTransition_ = PanelTransition::create<HelpPanelTransitionOut>(this, objects);
}

void HelpPanel::initialized() {
    ModalPanel::initialized();
    // The panel may already be closing or disposed after the base call, and then no further parts
    // are made.
    if (isDisposed() || isClosing()) return;
    if ((buttonLeft_ = panel_parts::namedButton(ARROW_LEFT))) {
        backContainer_->addChild(buttonLeft_);
        buttonLeft_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickLeft(); });
    }
    if ((buttonRight_ = panel_parts::namedButton(ARROW_RIGHT))) {
        backContainer_->addChild(buttonRight_);
        buttonRight_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickRight(); });
    }
    titleBack_ = std::make_shared<help::TitleIcon>();
    titleBack_->initialize();
    backContainer_->addChild(titleBack_);
    // The size of 1 x 1 is a placeholder until alignArrows() sets the real one.
    caption_ = std::make_shared<platform::TextField>(1, 1, "", CAPTION_FONT, -1.0, CAPTION_COLOR);
    caption_->setAutoScale(true);
    caption_->setTouchable(false);
    backContainer_->addChild(caption_);
    alignArrows();
    index_ = 0;
    titleBack_->showFrame(index_);
    showCaption(index_);
    // The first page was answered while the screen opened: show that movie rather than ask again.
    lockScroll();
    onGetAnimation(SCREENS_NAME.front(), std::move(firstPage_));
}

void HelpPanel::alignArrows() {
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    if (buttonLeft_) {
        buttonLeft_->setScale(scale_);
        buttonLeft_->setPosition(0, (h - buttonLeft_->height()) * 0.5);
    }
    if (buttonRight_) {
        buttonRight_->setScale(scale_);
        buttonRight_->setPosition(w - buttonRight_->width(), (h - buttonRight_->height()) * 0.5);
    }
    if (titleBack_) {
        titleBack_->setScale(scale_);
        titleBack_->setPosition((w - titleBack_->width()) * 0.5, -titleBack_->height() * 0.5);
    }
    if (caption_) {
        // Under the page, between the arrows, clear of the board's frame.
        const double side = buttonLeft_ ? buttonLeft_->width() * 1.2 : w * 0.1;
        // A board 800 wide with an arrow 50 wide gives a side of 60 and a caption 680 wide. The
        // lower limit of 1 keeps the width positive when there is no board.
        caption_->setWidth(std::max(1.0, w - 2 * side));
        caption_->setHeight(h * 0.12);
        caption_->setPosition(side, h * 0.8);
    }
}

void HelpPanel::showCaption(int i) {
    if (caption_ && i >= 0 && i < static_cast<int>(CAPTION_KEYS.size()))
        caption_->setText(screenWord(CAPTION_KEYS[static_cast<std::size_t>(i)]));
}

void HelpPanel::lockScroll() {
    // The flag makes turn() ignore calls, while the disabled buttons cover the presses themselves.
    lockScroll_ = true;
    if (buttonLeft_) buttonLeft_->setEnabled(false);
    if (buttonRight_) buttonRight_->setEnabled(false);
}

void HelpPanel::createItem(int i) {
    // Locks before the request, so that an answer arriving within loadAnimation() itself would
    // still have the last word and unlock.
    lockScroll();
    if (titleBack_) titleBack_->showFrame(i);
    showCaption(i);
    IKivFlumpAnimationMaster* flump = flumpService();
    // Nothing will answer without the service, so the arrows stay locked.
    if (flump == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const std::string name = SCREENS_NAME[static_cast<std::size_t>(i)];
    flump->loadAnimation(LIB_NAME, name, this, [weak, name](std::shared_ptr<flump::Movie> movie) {
        if (auto self = std::static_pointer_cast<HelpPanel>(weak.lock())) self->onGetAnimation(name, std::move(movie));
    });
}

void HelpPanel::onGetAnimation(const std::string& movieName, std::shared_ptr<flump::Movie> movie) {
    // A null movie returns before the unlock below, which leaves the arrows locked.
    if (isDisposed() || !movie) return;
    lockScroll_ = false;
    if (buttonLeft_) buttonLeft_->setEnabled(true);
    if (buttonRight_) buttonRight_->setEnabled(true);
    if (IKivFlumpAnimationMaster* flump = flumpService()) flump->removeCallBackByName(LIB_NAME, movieName, this);
    // The old page has to go before screen_ is overwritten, or it would stay on the display with
    // nothing here to release it.
    killScreen();
    screen_ = std::move(movie);
    screen_->setTouchable(false);
    screen_->goTo(0);
    screen_->loop();
    screen_->setScale(scale_);
    // Index 1 is right above the board picture and below the arrows, ribbon and caption added
    // earlier.
    backContainer_->addChildAt(screen_, 1);
    // The page stands centred in the lower part of the panel.
    const auto bounds = screen_->getBounds(backContainer_.get());
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    // A movie's origin need not be its corner, so the page is moved by the distance between the
    // two centres: on a board 800 wide, bounds centred at x = 150 shift it by 400 - 150 = 250.
    screen_->setPosition(screen_->x() + w * 0.5 - (bounds.x + bounds.width * 0.5),
                         screen_->y() + h * 0.55 - (bounds.y + bounds.height * 0.5));
    // The juggler advances the movie's time; without it the page would stand still.
    platform::Runtime::get().juggler().add(screen_);
}

void HelpPanel::killScreen() {
    // The page left is gone for good: a page shown again is a fresh movie.
    panel_parts::release(screen_);
}

void HelpPanel::turn(int by) {
    if (lockScroll_ || isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    const int count = static_cast<int>(SCREENS_NAME.size());
    // In C++ the remainder of a negative number is negative, hence the added count: left from page
    // 0 gives -1, then 4, and right from page 4 gives 5 % 5 = 0.
    index_ = ((index_ + by) % count + count) % count;
    createItem(index_);
}

void HelpPanel::onClickRight() { turn(1); }

void HelpPanel::onClickLeft() { turn(-1); }

void HelpPanel::onCloseScreen(platform::Event* event) {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(SOUND_CLOSE);
    ModalPanel::onCloseScreen(event);
}

void HelpPanel::dispose() {
    if (isDisposed()) return;
    if (IKivFlumpAnimationMaster* flump = flumpService()) {
        // Waiting requests are withdrawn before the library's animator is disposed.
        flump->removeCallBack(LIB_NAME, this);
        flump->disposeAnimator(LIB_NAME);
    }
    killScreen();
    // Still held only if the panel goes before initialized() has passed the movie on for showing.
    if (firstPage_) {
        firstPage_->dispose();
        firstPage_.reset();
    }
    panel_parts::release(buttonLeft_, this);
    panel_parts::release(buttonRight_, this);
    panel_parts::release(titleBack_);
    panel_parts::release(caption_);
    ModalPanel::dispose();
}

}  // namespace quorvale
