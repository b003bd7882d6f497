/*
 * Draws a simple panel from colour quads and text, and carries the answer of a close from the
 * subclass to whoever listens for it. constructCommon makes the card and then calls buildContent,
 * where a subclass adds its parts through the add methods; these need the card, so they cannot be
 * used from a constructor. Buttons, their labels and their text fields sit in three vectors under
 * the same index. A close stores its data first, and onFinishClosed sends it when the panel has
 * finished closing.
 */
#include "screens/common/StandInPanel.hpp"

#include <algorithm>

#include "platform/display/Sprite.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/text/IconWithTextSprite.hpp"

namespace quorvale {

namespace {

constexpr std::uint32_t kStarOn = 0xFFD23C;
constexpr std::uint32_t kStarOff = 0x3A3A3A;

}  // namespace

StandInPanel::StandInPanel(std::string panelName, std::string title, std::uint32_t color, double width, double height)
    : title_(std::move(title)), color_(color), width_(width), height_(height) {
    _panelName = std::move(panelName);
}

// buttonByLabel hands out shared pointers, so a button can outlive the panel; its listener must
// not, as it captures this.
StandInPanel::~StandInPanel() {
    for (auto& button : buttons_) button->removeAllListeners(this);
}

void StandInPanel::constructCommon() {
    card_ = std::make_shared<platform::Sprite>();
    card_->addChild(std::make_shared<platform::Quad>(width_, height_, FRAME_COLOR));
    // The frame is the border left visible around a smaller quad: on the default 640 by 400 card
    // the inner one is 628 by 388, placed at (6, 6).
    auto inner = card_->addChild(std::make_shared<platform::Quad>(width_ - 2 * FRAME, height_ - 2 * FRAME, color_));
    inner->setPosition(FRAME, FRAME);
    _back = card_;
    _backContainer->addChild(card_);
    if (!title_.empty()) addText(title_, 0, 14, width_, 44, TITLE_SIZE);
    buildContent();
}

std::shared_ptr<Button> StandInPanel::addButton(const std::string& label, double x, double y, double w, double h,
                                                std::function<void()> onTriggered, bool enabled,
                                                std::uint32_t color) {
    auto skin = std::make_shared<platform::Sprite>();
    skin->addChild(std::make_shared<platform::Quad>(w, h, enabled ? color : BUTTON_OFF_COLOR));
    // The text size follows the height up to TEXT_SIZE: a button 30 high gets 18, one 40 high
    // would get 24 and is held at 22.
    auto text = std::make_shared<platform::TextField>(w, h, label, IconWithTextSprite::DEFAULT_FONT,
                                                      std::min(TEXT_SIZE, h * 0.6), TEXT_COLOR);
    text->setTouchable(false);
    skin->addChild(text);
    auto button = std::make_shared<Button>();
    button->setDefaultSkin(skin);
    button->setPosition(x, y);
    button->setEnabled(enabled);
    if (onTriggered) {
        button->addEventListener(Button::TRIGGERED, this, [this, call = std::move(onTriggered)](platform::Event&) {
            if (!closeRequested_ && !isDisposed()) call();
        });
    }
    card_->addChild(button);
    // These three lists must grow together, since relabel and buttonByLabel go from one to another
    // by index.
    buttons_.push_back(button);
    labels_.push_back(label);
    buttonTexts_.push_back(text);
    return button;
}

std::shared_ptr<platform::TextField> StandInPanel::addText(const std::string& text, double x, double y, double w,
                                                           double h, double size, std::uint32_t color,
                                                           platform::HAlign align) {
    auto field = std::make_shared<platform::TextField>(w, h, text, IconWithTextSprite::DEFAULT_FONT, size, color);
    field->setHAlign(align);
    // A line too long for its box shrinks rather than losing words.
    field->setAutoScale(true);
    field->setPosition(x, y);
    field->setTouchable(false);
    card_->addChild(field);
    texts_.push_back(field);
    return field;
}

std::shared_ptr<platform::Quad> StandInPanel::addQuad(double x, double y, double w, double h, std::uint32_t color) {
    auto quad = std::make_shared<platform::Quad>(w, h, color);
    quad->setPosition(x, y);
    quad->setTouchable(false);
    card_->addChild(quad);
    return quad;
}

// Finds the button by identity, not by its old label. Afterwards buttonByLabel knows it only under
// the new one; a button that is not on this card changes nothing.
void StandInPanel::relabel(const std::shared_ptr<Button>& button, const std::string& label) {
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i] != button) continue;
        labels_[i] = label;
        buttonTexts_[i]->setText(label);
    }
}

// Squares start 1.3 sizes apart: with size 20 they stand at x, x + 26 and x + 52. A count of 0 or
// less leaves them dark, and one above 3 fills the three.
void StandInPanel::addStars(int count, double x, double y, double size) {
    for (int i = 0; i < 3; ++i) addQuad(x + i * size * 1.3, y, size, size, i < count ? kStarOn : kStarOff);
}

std::shared_ptr<Button> StandInPanel::buttonByLabel(const std::string& label) const {
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        if (labels_[i] == label) return buttons_[i];
    }
    return nullptr;
}

std::vector<std::string> StandInPanel::texts() const {
    std::vector<std::string> out;
    for (const auto& field : texts_) out.push_back(field->text());
    return out;
}

bool StandInPanel::closeWith(std::any data) {
    if (closeRequested_ || isDisposed()) return false;
    closeRequested_ = true;
    closeData_ = std::move(data);
    // Flag and data are in place before this call, as onFinishClosed reads the data when the close
    // ends. The qualified name calls the base version directly, so a subclass may override
    // simulatePressClose to go through closeWith without looping.
    KivPanel::simulatePressClose();
    return true;
}

void StandInPanel::onFinishClosed() {
    // A listener, or leaving the stack, may release the last reference to the panel; this one
    // keeps it alive to the end of the method.
    auto keep = weak_from_this().lock();
    KivPanelEvent closed(KivPanelEvent::CLOSED, false, closeData_);
    dispatchEvent(closed);
    removeFromStack();
}

// Afterwards card() is null, texts() is empty and buttonByLabel finds nothing, so content can no
// longer be added.
void StandInPanel::dispose() {
    if (isDisposed()) return;
    for (auto& button : buttons_) {
        button->removeAllListeners(this);
        button->destroy();
    }
    buttons_.clear();
    labels_.clear();
    buttonTexts_.clear();
    texts_.clear();
    card_.reset();
    KivPanel::dispose();
}

}  // namespace quorvale
