#include "screens/prompts/MessagePanel.hpp"

#include "app/core/Trace.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/display/TextField.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

MessagePanel::MessagePanel(MessagePanelData data)
    : PicturePanel(PanelNames::MESSAGE_PANEL, data.text.empty() ? STORE_DATA : std::string()), data_(std::move(data)) {}

void MessagePanel::constructCommon() {
    PicturePanel::constructCommon();
    if (!data_.text.empty()) {
        const double w = back_ ? back_->width() * 0.8 : 400.0;
        image_ = std::make_shared<platform::TextField>(w, 120, data_.text, TEXT_FONT, -1.0, 0xFFFFFF);
    }
    if (data_.urlQuestion && (btnQuestion_ = panel_parts::namedButton(QUESTION_BUTTON))) {
        backContainer_->addChild(btnQuestion_);
        btnQuestion_->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickQuestions(); });
    }
}

void MessagePanel::alignBeforeTransition() {
    PicturePanel::alignBeforeTransition();
    if (!btnQuestion_) return;
    backContainer_->addChild(btnQuestion_);  // over the picture
    btnQuestion_->setScale(backgroundScale());
    const double w = back_ ? back_->width() : 0.0;
    const double h = back_ ? back_->height() : 0.0;
    btnQuestion_->setPosition((w - btnQuestion_->width()) * 0.5, h - btnQuestion_->height() * 0.5);
}

void MessagePanel::onClickQuestions() {
    if (!data_.urlQuestion) return;
    const std::string url = *data_.urlQuestion;
    platform::UrlOpener::open(url, [url](bool opened) {
        if (!opened) Trace::warning("MessagePanel: the help page " + url + " could not be opened");
    });
}

void MessagePanel::dispose() {
    panel_parts::release(btnQuestion_, this);
    PicturePanel::dispose();
}

}  // namespace quorvale
