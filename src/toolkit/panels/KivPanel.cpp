#include "toolkit/panels/KivPanel.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Texture.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/KivPanelPreloader.hpp"
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"
#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"

namespace quorvale {

using platform::DisplayEvent;
using platform::Event;

KivPanel::KivPanel() : BORDER(5 * CommonConstants::ASSETS_SCALE_FACTOR) {
    _assets = CommonManager::instance().assetManager();
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [this](Event& e) { onAddedToStage(&e); });
}

KivPanel::~KivPanel() {
    // A screen dropped without dispose() still stops its transitions' tweens.
    if (_openTransition) _openTransition->destroy();
    if (_closeTransition) _closeTransition->destroy();
    if (_btClose) _btClose->removeAllListeners(this);
}

void KivPanel::onAddedToStage(Event*) {
    if (!waitingForStage_) return;
    waitingForStage_ = false;
    removeEventListener(DisplayEvent::ADDED_TO_STAGE, this);

    _backContainer = std::make_shared<platform::Sprite>();
    addChildAt(_backContainer, 0);
    showPreloader();
    pushdAssetsToLoadQueue();

    if (_preloadAssetsList.empty() || _assets == nullptr) {
        construct();
        return;
    }
    for (const auto& entry : _preloadAssetsList) {
        if (const auto* path = std::get_if<std::string>(&entry)) {
            _assets->addToLoadQueue(*path);
        } else {
            _assets->enqueue(std::get<std::filesystem::path>(entry).string());
        }
    }
    state_ = State::Loading;
    waitingForAssets_ = true;
    // The manager calls back with 1 once what was queued before this call has loaded, also when that
    // turned out to be nothing (a missing or empty folder): the screen never waits behind its
    // loading indicator for a completion that cannot come.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    _assets->loadQueue([weak](double ratio) {
        if (ratio < 1.0) return;
        if (auto self = std::static_pointer_cast<KivPanel>(weak.lock())) self->onQueueLoaded();
    });
}

void KivPanel::onQueueLoaded() {
    if (!waitingForAssets_ || isDisposed()) return;
    Event complete(KivAssetManagerEvent::COMPLETE);
    onLoadingComplete(&complete);
}

void KivPanel::onLoadingComplete(Event*) {
    if (!waitingForAssets_) return;
    waitingForAssets_ = false;
    construct();
}

void KivPanel::showPreloader(double alpha) {
    if (_panelPreloader) return;
    _panelPreloader = std::make_shared<KivPanelPreloader>(alpha);
    addChild(_panelPreloader);
}

void KivPanel::pushdAssetsToLoadQueue() {}

void KivPanel::construct() {
    constructCommon();
    alignBeforeTransition();
    removePreloader();
    initTransitions();
    if (_openTransition) {
        state_ = State::Opening;
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        _openTransition->start([weak] {
            if (auto self = std::static_pointer_cast<KivPanel>(weak.lock())) self->initialized();
        });
    } else {
        initialized();
    }
    _constructed = true;
}

void KivPanel::removePreloader() {
    if (!_panelPreloader) return;
    _panelPreloader->destroy();
    _panelPreloader->removeFromParent(true);
    _panelPreloader.reset();
}

void KivPanel::alignAfterTransition() {}

void KivPanel::initTransitions() {
    PanelObjects objects;
    if (_btClose) objects[CLOSE_BUTTON] = _btClose;
    if (_backContainer) objects[BACKGROUND] = _backContainer;
    _openTransition = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    _closeTransition = PanelTransition::create<KivPanelDefaultTransitionOut>(this, objects);
}

void KivPanel::wireCloseButton(bool on) {
    if (!_btClose) return;
    if (on) {
        _btClose->addEventListener(Button::TRIGGERED, this, [this](Event& e) { onCloseScreen(&e); });
    } else {
        _btClose->removeEventListener(Button::TRIGGERED, this);
    }
}

void KivPanel::initialized() {
    if (isDisposed()) return;
    if (state_ == State::Created || state_ == State::Loading || state_ == State::Opening) state_ = State::Open;
    wireCloseButton(true);
    alignAfterTransition();
    _lockedFromDestroy = false;
    if (_simulateClose) {
        Trace::line("start close");
        onCloseScreen(nullptr);
    }
}

void KivPanel::constructCommon() {
    if (_assets == nullptr) return;
    if (auto texture = _assets->getTexture(BACKGROUND_TEXTURE)) {
        _back = std::make_shared<platform::Image>(texture);
        _backContainer->addChild(_back);
    } else {
        Trace::warning("KivPanel: no texture \"" + BACKGROUND_TEXTURE + "\"");
    }
    if (auto texture = _assets->getTexture(CLOSE_BUTTON_TEXTURE)) {
        _btClose = std::make_shared<Button>();
        _btClose->setDefaultSkin(std::make_shared<platform::Image>(texture));
        addChild(_btClose);
    } else {
        Trace::warning("KivPanel: no texture \"" + CLOSE_BUTTON_TEXTURE + "\"");
    }
}

void KivPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double s = 1.0;
    if (_back && _back->width() > 0 && _back->height() > 0) {
        s = std::min(W / _back->width(), H / _back->height());
        _back->setScale(s);
    }
    if (_backContainer) {
        _backContainer->setX((W - (_back ? _back->width() : _backContainer->width())) * 0.5);
        _backContainer->setY((H - (_back ? _back->height() : _backContainer->height())) * 0.5);
    }
    if (_btClose) {
        _btClose->setScale(s);
        _btClose->setX(W - _btClose->width() - BORDER);
        _btClose->setY(H - _btClose->height() - BORDER);
    }
}

void KivPanel::simulatePressClose() {
    _simulateClose = true;
    if (!_lockedFromDestroy) onCloseScreen(nullptr);
}

bool KivPanel::backButtonPressed() { return false; }

void KivPanel::onCloseScreen(Event*) {
    if (closeStarted_ || isDisposed()) return;
    _lockedFromDestroy = true;
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->playSound(CLICK_SOUND);
    wireCloseButton(false);
    closeScreen();
}

void KivPanel::closeScreen() {
    if (closeStarted_ || isDisposed()) return;
    closeStarted_ = true;
    state_ = State::Closing;
    if (_closeTransition) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        _closeTransition->start([weak] {
            if (auto self = std::static_pointer_cast<KivPanel>(weak.lock())) self->onFinishClosed();
        });
    } else {
        onFinishClosed();
    }
}

void KivPanel::onFinishClosed() {
    auto keep = weak_from_this().lock();
    state_ = State::Closed;
    KivPanelEvent closed(KivPanelEvent::CLOSED);
    dispatchEvent(closed);
    removeFromStack();
}

void KivPanel::removeFromStack() {
    IKivPanelManager* panels = CommonManager::instance().panelManager();
    if (panels == nullptr) {
        Trace::warning("KivPanel: no screen stack in the registry; the closed screen stays where it is");
        return;
    }
    if (panels->isPopUp(this)) panels->removePopUp(this, true);
}

void KivPanel::dispose() {
    if (isDisposed()) return;
    removePreloader();
    _preloadAssetsList.clear();
    if (_openTransition) {
        _openTransition->destroy();
        _openTransition.reset();
    }
    if (_closeTransition) {
        _closeTransition->destroy();
        _closeTransition.reset();
    }
    waitingForStage_ = false;
    removeEventListener(DisplayEvent::ADDED_TO_STAGE, this);
    if (_btClose) {
        wireCloseButton(false);
        _btClose->removeFromParent(true);
        _btClose.reset();
    }
    if (_back) {
        _back->removeFromParent(true);
        _back.reset();
    }
    if (_backContainer) {
        _backContainer->removeFromParent(true);
        _backContainer.reset();
    }
    // A screen removed while it loads never builds, even when the manager completes later.
    waitingForAssets_ = false;
    _assets = nullptr;
    platform::Sprite::dispose();
}

}  // namespace quorvale
