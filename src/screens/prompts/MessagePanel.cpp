#include "screens/prompts/MessagePanel.hpp"

#include "app/core/Trace.hpp"
#include "platform/UrlOpener.hpp"
#include "platform/display/TextField.hpp"
#include "screens/prompts/PanelParts.hpp"
#include "toolkit/panels/PanelNames.hpp"

namespace quorvale {

MessagePanel::MessagePanel(MessagePanelData data)
    : PicturePanel(PanelNames::MESSAGE_PANEL, data.text.empty() ? STORE_DATA : std::string()), _data(std::move(data)) {}

void MessagePanel::constructCommon() {
    PicturePanel::constructCommon();
    if (!_data.text.empty()) {
        const double w = _back ? _back->width() * 0.8 : 400.0;
        _image = std::make_shared<platform::TextField>(w, 120, _data.text, TEXT_FONT, -1.0, 0xFFFFFF);
    }
    if (_data.urlQuestion && (_btnQuestion = panel_parts::namedButton(QUESTION_BUTTON))) {
        _backContainer->addChild(_btnQuestion);
        _btnQuestion->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickQuestions(); });
    }
}

void MessagePanel::alignBeforeTransition() {
    PicturePanel::alignBeforeTransition();
    if (!_btnQuestion) return;
    _backContainer->addChild(_btnQuestion);  // over the picture
    _btnQuestion->setScale(backgroundScale());
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    _btnQuestion->setPosition((w - _btnQuestion->width()) * 0.5, h - _btnQuestion->height() * 0.5);
}

void MessagePanel::onClickQuestions() {
    if (!_data.urlQuestion) return;
    const std::string url = *_data.urlQuestion;
    platform::UrlOpener::open(url, [url](bool opened) {
        if (!opened) Trace::warning("MessagePanel: the help page " + url + " could not be opened");
    });
}

void MessagePanel::dispose() {
    panel_parts::release(_btnQuestion, this);
    PicturePanel::dispose();
}

}  // namespace quorvale
