#include "screens/pause/HelpPanel.hpp"

#include <algorithm>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonConstants.hpp"
#include "platform/Runtime.hpp"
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
    _panelName = PanelNames::HELP;
    panel_parts::trackPageView(PAGE_VIEW, true);
}

void HelpPanel::pushdAssetsToLoadQueue() {
    if (_assets == nullptr || _assets->getZip(LIB_NAME) != nullptr) return;
    std::string file = LIB_FILE;
    file.replace(file.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    _preloadAssetsList.emplace_back(file);
}

void HelpPanel::construct() {
    // Constructed from here on: an overlay touch while the first page is awaited closes it once open.
    _constructed = true;
    IKivFlumpAnimationMaster* flump = flumpService();
    if (flump == nullptr) {
        _firstAnswered = true;
        KivPanel::construct();
        return;
    }
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const std::string name = SCREENS_NAME.front();
    flump->loadAnimation(LIB_NAME, name, this, [weak, name](std::shared_ptr<flump::Movie> movie) {
        auto self = std::static_pointer_cast<HelpPanel>(weak.lock());
        if (!self || self->isDisposed() || self->_firstAnswered) return;
        self->_firstAnswered = true;
        if (IKivFlumpAnimationMaster* service = flumpService())
            service->removeCallBackByName(LIB_NAME, name, self.get());
        self->_firstPage = std::move(movie);
        self->KivPanel::construct();
    });
}

void HelpPanel::constructCommon() {
    if ((_back = namedImage(BACKGROUND_TEXTURE))) _backContainer->addChild(_back);
    if ((_btClose = panel_parts::namedButton(CLOSE_TEXTURE))) addChild(_btClose);
}

void HelpPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    if (_back && _back->width() > 0 && _back->height() > 0) {
        _scale = std::min(W / _back->width(), H / _back->height());
        _back->setScale(_scale);
    }
    _backContainer->setX((W - (_back ? _back->width() : 0.0)) * 0.5);
    if (_btClose) _btClose->setScale(_scale);
}

void HelpPanel::initTransitions() {
    panel_parts::playSound(SOUND_OPEN);
    PanelObjects objects;
    if (_btClose) objects[CLOSE_BUTTON] = _btClose;
    objects[BACKGROUND] = _backContainer;
    _openTransition = PanelTransition::create<HelpPanelTransitionIn>(this, objects);
    _closeTransition = PanelTransition::create<HelpPanelTransitionOut>(this, objects);
}

void HelpPanel::initialized() {
    ModalPanel::initialized();
    if (isDisposed() || isClosing()) return;
    if ((_buttonLeft = panel_parts::namedButton(ARROW_LEFT))) {
        _backContainer->addChild(_buttonLeft);
        _buttonLeft->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickLeft(); });
    }
    if ((_buttonRight = panel_parts::namedButton(ARROW_RIGHT))) {
        _backContainer->addChild(_buttonRight);
        _buttonRight->addEventListener(Button::TRIGGERED, this, [this](platform::Event&) { onClickRight(); });
    }
    _titleBack = std::make_shared<help::TitleIcon>();
    _titleBack->initialize();
    _backContainer->addChild(_titleBack);
    alignArrows();
    _index = 0;
    _titleBack->showFrame(_index);
    // The first page was answered while the screen opened: show that movie rather than ask again.
    lockScroll();
    onGetAnimation(SCREENS_NAME.front(), std::move(_firstPage));
}

void HelpPanel::alignArrows() {
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    if (_buttonLeft) {
        _buttonLeft->setScale(_scale);
        _buttonLeft->setPosition(0, (h - _buttonLeft->height()) * 0.5);
    }
    if (_buttonRight) {
        _buttonRight->setScale(_scale);
        _buttonRight->setPosition(w - _buttonRight->width(), (h - _buttonRight->height()) * 0.5);
    }
    if (_titleBack) {
        _titleBack->setScale(_scale);
        _titleBack->setPosition((w - _titleBack->width()) * 0.5, -_titleBack->height() * 0.5);
    }
}

void HelpPanel::lockScroll() {
    _lockScroll = true;
    if (_buttonLeft) _buttonLeft->setEnabled(false);
    if (_buttonRight) _buttonRight->setEnabled(false);
}

void HelpPanel::createItem(int i) {
    lockScroll();
    if (_titleBack) _titleBack->showFrame(i);
    IKivFlumpAnimationMaster* flump = flumpService();
    if (flump == nullptr) return;
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    const std::string name = SCREENS_NAME[static_cast<std::size_t>(i)];
    flump->loadAnimation(LIB_NAME, name, this, [weak, name](std::shared_ptr<flump::Movie> movie) {
        if (auto self = std::static_pointer_cast<HelpPanel>(weak.lock())) self->onGetAnimation(name, std::move(movie));
    });
}

void HelpPanel::onGetAnimation(const std::string& movieName, std::shared_ptr<flump::Movie> movie) {
    if (isDisposed() || !movie) return;
    _lockScroll = false;
    if (_buttonLeft) _buttonLeft->setEnabled(true);
    if (_buttonRight) _buttonRight->setEnabled(true);
    if (IKivFlumpAnimationMaster* flump = flumpService()) flump->removeCallBackByName(LIB_NAME, movieName, this);
    killScreen();
    _screen = std::move(movie);
    _screen->setTouchable(false);
    _screen->goTo(0);
    _screen->loop();
    _screen->setScale(_scale);
    _backContainer->addChildAt(_screen, 1);
    // The page stands centred in the lower part of the panel.
    const auto bounds = _screen->getBounds(_backContainer.get());
    const double w = _back ? _back->width() : 0.0;
    const double h = _back ? _back->height() : 0.0;
    _screen->setPosition(_screen->x() + w * 0.5 - (bounds.x + bounds.width * 0.5),
                         _screen->y() + h * 0.6 - (bounds.y + bounds.height * 0.5));
    platform::Runtime::get().juggler().add(_screen);
}

void HelpPanel::killScreen() {
    // The page left is gone for good: a page shown again is a fresh movie.
    panel_parts::release(_screen);
}

void HelpPanel::turn(int by) {
    if (_lockScroll || isClosing() || isDisposed()) return;
    panel_parts::playSound(CLICK_SOUND);
    const int count = static_cast<int>(SCREENS_NAME.size());
    _index = ((_index + by) % count + count) % count;
    createItem(_index);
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
        flump->removeCallBack(LIB_NAME, this);
        flump->disposeAnimator(LIB_NAME);
    }
    killScreen();
    if (_firstPage) {
        _firstPage->dispose();
        _firstPage.reset();
    }
    panel_parts::release(_buttonLeft, this);
    panel_parts::release(_buttonRight, this);
    panel_parts::release(_titleBack);
    ModalPanel::dispose();
}

}  // namespace quorvale
