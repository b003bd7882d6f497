/*
 * Asks the player to confirm leaving and reports the answer once the close has finished. The
 * picture and buttons are made in constructCommon() and handed to the transitions, but join the
 * display only in initialized(). Yes sets a flag before it starts the close, and onFinishClosed()
 * turns that flag into a quit or continue event, so any other way of closing counts as No.
 */
#include "screens/pause/AreYouSureQuitPanel.hpp"

#include "app/core/CommonConstants.hpp"
#include "screens/common/ScreenWords.hpp"
#include "screens/pause/AreYouSureQuitTransitionOut.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/PanelNames.hpp"
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"

namespace quorvale {

AreYouSureQuitPanel::AreYouSureQuitPanel(std::string picture) : pictureName_(std::move(picture)) {
    panelName_ = PanelNames::ARE_YOU_SURE;
    panel_parts::trackPageView(PAGE_VIEW, true);
}

void AreYouSureQuitPanel::constructCommon() {
    if ((back_ = namedImage(BACKGROUND_TEXTURE))) backContainer_->addChild(back_);
    const double bw = back_ ? back_->width() : 0.0;
    const double bh = back_ ? back_->height() : 0.0;
    // What the answer costs.
    const bool game = pictureName_ == LEAVE_GAME_PICTURE;
    warning_ = wordLabel(game ? GAME_WARNING_WORD : WARNING_WORD, bw * 0.75, bh * 0.07, bh * 0.05);
    backContainer_->addChild(warning_);
    image_ = namedImage(pictureName_);
    if ((no_ = panel_parts::namedButton(NO_TEXTURE))) {
        no_->addEventListener(Button::TRIGGERED, this, [this](platform::Event& e) { onCloseScreen(&e); });
    }
    if ((yes_ = panel_parts::namedButton(YES_TEXTURE))) {
        yes_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onYes(); });
    }
}

void AreYouSureQuitPanel::alignBeforeTransition() {
    ModalPanel::alignBeforeTransition();
    // align() reads the board's scale, so it runs after the base has done its own alignment.
    align();
}

void AreYouSureQuitPanel::alignAfterTransition() { align(); }

void AreYouSureQuitPanel::align() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    const double s = back_ ? back_->scaleX() : 1.0;
    double below = H * 0.5;
    if (image_) {
        image_->setScale(s);
        image_->setPosition((W - image_->width()) * 0.5, (H - image_->height()) * 0.5);
        // The buttons overlap the picture's lower part: on a stage 600 high with a picture 300
        // high, their y is 300 + 60 = 360.
        below = H * 0.5 + image_->height() * 0.2;
    }
    if (no_) {
        no_->setScale(s);
        // No ends BORDER left of the stage's middle and Yes begins BORDER right of it. The scale
        // is set first because width() depends on it.
        no_->setPosition(W * 0.5 - no_->width() - BORDER, below);
    }
    if (yes_) {
        yes_->setScale(s);
        yes_->setPosition(W * 0.5 + BORDER, below);
    }
    alignWords(s);
}

// In the panel's own space, under the buttons (the picture itself asks the question).
void AreYouSureQuitPanel::alignWords(double s) {
    if (!back_) return;
    const double bw = back_->width();
    const double bh = back_->height();
    // The scale sits on the board picture and not on its container, so the warning needs the same
    // scale and is placed by the board's scaled size.
    warning_->setScale(s);
    warning_->setPosition((bw - warning_->width()) * 0.5, bh * 0.82);
}

void AreYouSureQuitPanel::initTransitions() {
    panel_parts::playSound(SOUND_OPEN);
    PanelObjects objects{{BACKGROUND, backContainer_}};
    // Parts that could not be made are left out of the map, not entered as null. The closing
    // transition finds them by these keys.
    if (no_) objects[AreYouSureQuitTransitionOut::BTN_NO] = no_;
    if (yes_) objects[AreYouSureQuitTransitionOut::BTN_YES] = yes_;
    if (image_) objects[AreYouSureQuitTransitionOut::IMG_CONTENT] = image_;
    openTransition_ = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    closeTransition_ = PanelTransition::create<AreYouSureQuitTransitionOut>(this, objects);
}

void AreYouSureQuitPanel::initialized() {
    if (isDisposed()) return;
    // The picture goes in first, so that the buttons are drawn over it.
    for (const auto& part : {image_, std::static_pointer_cast<platform::DisplayObject>(no_),
                             std::static_pointer_cast<platform::DisplayObject>(yes_)}) {
        if (part) addChild(part);
    }
    ModalPanel::initialized();
}

void AreYouSureQuitPanel::onCloseScreen(platform::Event* event) {
    // A second press during the close neither repeats the sound nor restarts the close.
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(SOUND_CLOSE);
    ModalPanel::onCloseScreen(event);
}

void AreYouSureQuitPanel::onYes() {
    if (isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    // Must be set before closeScreen(), because onFinishClosed() reads it to choose the event.
    isYes_ = true;
    lockedFromDestroy_ = true;
    closeScreen();
}

void AreYouSureQuitPanel::onFinishClosed() {
    // A listener may drop the last outside reference to the panel; this one keeps it alive until
    // the method returns.
    auto keep = weak_from_this().lock();
    KivPanelEvent answer(isYes_ ? KivPanelEvent::QUIT_GAME : KivPanelEvent::CONTINUE_GAME);
    dispatchEvent(answer);
    // A listener may also have disposed the panel, and then there is nothing left for the base to
    // finish.
    if (isDisposed()) return;
    ModalPanel::onFinishClosed();
}

void AreYouSureQuitPanel::dispose() {
    if (isDisposed()) return;
    // The panel's own parts are let go before the base takes down the rest.
    panel_parts::release(yes_, this);
    panel_parts::release(no_, this);
    panel_parts::release(image_);
    if (warning_) warning_->removeFromParent(true);
    warning_.reset();
    ModalPanel::dispose();
}

}  // namespace quorvale
