/*
 * Takes a screen from its first appearance on the stage to its removal from the screen stack.
 * Being added to the stage starts the atlas restores, then the preload queue, then construct(),
 * which builds the objects and runs the opening transition into initialized(). Closing goes from
 * onCloseScreen() through closeScreen() and the closing transition to onFinishClosed(). state_
 * follows these stages, and the flags beside it make late or repeated callbacks harmless.
 * Asynchronous callbacks hold the screen weakly.
 */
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

// Construction waits for the stage: only this listener is set up here.
KivPanel::KivPanel() : BORDER(5 * CommonConstants::ASSETS_SCALE_FACTOR) {
    assets_ = CommonManager::instance().assetManager();
    addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [this](Event& e) { onAddedToStage(&e); });
}

KivPanel::~KivPanel() {
    // A screen dropped without dispose() still stops its transitions' tweens.
    if (openTransition_) openTransition_->destroy();
    if (closeTransition_) closeTransition_->destroy();
    if (btClose_) btClose_->removeAllListeners(this);
}

void KivPanel::onAddedToStage(Event*) {
    // The work is done for the first arrival only; adding the screen to a stage again does not
    // rebuild it.
    if (!waitingForStage_) return;
    waitingForStage_ = false;
    removeEventListener(DisplayEvent::ADDED_TO_STAGE, this);

    backContainer_ = std::make_shared<platform::Sprite>();
    // At index 0 the background stays behind everything added later, the loading indicator
    // included.
    addChildAt(backContainer_, 0);
    showPreloader();
    // Must run before the two lists are read below, as it is the place to fill them.
    pushdAssetsToLoadQueue();
    if (atlasesToRestore_.empty() || assets_ == nullptr) {
        loadPreloadAssets();
        return;
    }
    state_ = State::Loading;
    waitingForAssets_ = true;
    // Counts the restores still open, shared by their callbacks. It starts at the full number, so
    // a restore finishing inside its own call cannot end the wait early. With three atlases it
    // goes 3, 2, 1, 0 and the last one moves on to the preload queue.
    auto left = std::make_shared<std::size_t>(atlasesToRestore_.size());
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    for (const std::string& atlas : atlasesToRestore_) {
        assets_->restoreAtlasPicture(atlas, [weak, left](double ratio) {
            // Progress below 1 does not count, and the test for 0 stops a repeated completion from
            // wrapping the unsigned counter.
            if (ratio < 1.0 || *left == 0 || --*left != 0) return;
            auto self = std::static_pointer_cast<KivPanel>(weak.lock());
            if (self && !self->isDisposed()) self->loadPreloadAssets();
        });
    }
}

void KivPanel::loadPreloadAssets() {
    // Nothing to load, or no manager to load it: the screen is built straight away.
    if (preloadAssetsList_.empty() || assets_ == nullptr) {
        construct();
        return;
    }
    // The entry's type picks the call: a string goes to addToLoadQueue(), a filesystem path to
    // enqueue().
    for (const auto& entry : preloadAssetsList_) {
        if (const auto* path = std::get_if<std::string>(&entry)) {
            assets_->addToLoadQueue(*path);
        } else {
            assets_->enqueue(std::get<std::filesystem::path>(entry).string());
        }
    }
    state_ = State::Loading;
    // Set before loadQueue(), because onQueueLoaded() ignores a completion while this flag is
    // false, even one that comes from inside the call.
    waitingForAssets_ = true;
    // The manager calls back with 1 once what was queued before this call has loaded, also when that
    // turned out to be nothing (a missing or empty folder): the screen never waits behind its
    // loading indicator for a completion that cannot come.
    std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
    assets_->loadQueue([weak](double ratio) {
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
    // Cleared before building, so a second completion of the same load does not build again.
    waitingForAssets_ = false;
    construct();
}

void KivPanel::showPreloader(double alpha) {
    if (panelPreloader_) return;
    panelPreloader_ = std::make_shared<KivPanelPreloader>(alpha);
    addChild(panelPreloader_);
}

void KivPanel::pushdAssetsToLoadQueue() {}

// The order matters: alignment and initTransitions() work on the objects constructCommon() makes,
// and the transition starts from the aligned layout. Without an opening transition, initialized()
// is called directly.
void KivPanel::construct() {
    constructCommon();
    alignBeforeTransition();
    removePreloader();
    initTransitions();
    if (openTransition_) {
        state_ = State::Opening;
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        openTransition_->start([weak] {
            if (auto self = std::static_pointer_cast<KivPanel>(weak.lock())) self->initialized();
        });
    } else {
        initialized();
    }
    constructed_ = true;
}

void KivPanel::removePreloader() {
    if (!panelPreloader_) return;
    panelPreloader_->destroy();
    panelPreloader_->removeFromParent(true);
    panelPreloader_.reset();
}

void KivPanel::alignAfterTransition() {}

void KivPanel::initTransitions() {
    // Only objects that exist are handed over, since a missing texture leaves the close button
    // out.
    PanelObjects objects;
    if (btClose_) objects[CLOSE_BUTTON] = btClose_;
    if (backContainer_) objects[BACKGROUND] = backContainer_;
    openTransition_ = PanelTransition::create<KivPanelDefaultTransition>(this, objects);
    closeTransition_ = PanelTransition::create<KivPanelDefaultTransitionOut>(this, objects);
}

void KivPanel::wireCloseButton(bool on) {
    if (!btClose_) return;
    if (on) {
        btClose_->addEventListener(Button::TRIGGERED, this, [this](Event& e) { onCloseScreen(&e); });
    } else {
        btClose_->removeEventListener(Button::TRIGGERED, this);
    }
}

// The end of the opening: the close button starts to react and the lock against closing is lifted.
void KivPanel::initialized() {
    if (isDisposed()) return;
    // Only the stages before Open move on; a screen already closing or closed keeps its state.
    if (state_ == State::Created || state_ == State::Loading || state_ == State::Opening) state_ = State::Open;
    wireCloseButton(true);
    alignAfterTransition();
    lockedFromDestroy_ = false;
    // A close asked for by simulatePressClose() while the screen was locked is carried out now.
    if (simulateClose_) {
        Trace::line("start close");
        onCloseScreen(nullptr);
    }
}

// A missing texture is only logged: back_ or btClose_ stays null, and the later steps test for
// that.
void KivPanel::constructCommon() {
    if (assets_ == nullptr) return;
    if (auto texture = assets_->getTexture(BACKGROUND_TEXTURE)) {
        back_ = std::make_shared<platform::Image>(texture);
        backContainer_->addChild(back_);
    } else {
        Trace::warning("KivPanel: no texture \"" + BACKGROUND_TEXTURE + "\"");
    }
    if (auto texture = assets_->getTexture(CLOSE_BUTTON_TEXTURE)) {
        btClose_ = std::make_shared<Button>();
        btClose_->setDefaultSkin(std::make_shared<platform::Image>(texture));
        addChild(btClose_);
    } else {
        Trace::warning("KivPanel: no texture \"" + CLOSE_BUTTON_TEXTURE + "\"");
    }
}

void KivPanel::alignBeforeTransition() {
    const double W = CommonConstants::STAGE_WIDTH;
    const double H = CommonConstants::STAGE_HEIGHT;
    double s = 1.0;
    if (back_ && back_->width() > 0 && back_->height() > 0) {
        // The smaller ratio keeps the whole background inside the stage: 480 by 400 on a stage of
        // 960 by 640 gives min(2, 1.6) = 1.6. Empty sizes are skipped above to avoid dividing by
        // zero.
        s = std::min(W / back_->width(), H / back_->height());
        back_->setScale(s);
    }
    if (backContainer_) {
        backContainer_->setX((W - (back_ ? back_->width() : backContainer_->width())) * 0.5);
        backContainer_->setY((H - (back_ ? back_->height() : backContainer_->height())) * 0.5);
    }
    if (btClose_) {
        // The button takes the background's scale, but its BORDER distance from the stage edges is
        // not scaled by s.
        btClose_->setScale(s);
        btClose_->setX(W - btClose_->width() - BORDER);
        btClose_->setY(H - btClose_->height() - BORDER);
    }
}

// Closes at once when the screen is unlocked; otherwise the flag stays for initialized() to act
// on.
void KivPanel::simulatePressClose() {
    simulateClose_ = true;
    if (!lockedFromDestroy_) onCloseScreen(nullptr);
}

bool KivPanel::backButtonPressed() { return false; }

void KivPanel::onCloseScreen(Event*) {
    if (closeStarted_ || isDisposed()) return;
    // Locks again and unhooks the button before closeScreen(), so further presses have no effect
    // while the closing transition runs.
    lockedFromDestroy_ = true;
    if (ISoundManager* sound = CommonManager::instance().soundManager()) sound->playSound(CLICK_SOUND);
    wireCloseButton(false);
    closeScreen();
}

void KivPanel::closeScreen() {
    if (closeStarted_ || isDisposed()) return;
    // Set before the transition starts, so the close runs once however many callers ask for it.
    closeStarted_ = true;
    state_ = State::Closing;
    if (closeTransition_) {
        std::weak_ptr<platform::DisplayObject> weak = weak_from_this();
        closeTransition_->start([weak] {
            if (auto self = std::static_pointer_cast<KivPanel>(weak.lock())) self->onFinishClosed();
        });
    } else {
        onFinishClosed();
    }
}

void KivPanel::onFinishClosed() {
    // A CLOSED listener may drop the last reference; this one keeps the screen alive for
    // removeFromStack().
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
    // A CLOSED listener may already have taken the screen off the stack, so its presence is tested
    // first.
    if (panels->isPopUp(this)) panels->removePopUp(this, true);
}

// The transitions go first, so they are destroyed before the objects they were given are removed.
// The base dispose() comes last, after the members have been released.
void KivPanel::dispose() {
    if (isDisposed()) return;
    removePreloader();
    preloadAssetsList_.clear();
    if (openTransition_) {
        openTransition_->destroy();
        openTransition_.reset();
    }
    if (closeTransition_) {
        closeTransition_->destroy();
        closeTransition_.reset();
    }
    waitingForStage_ = false;
    removeEventListener(DisplayEvent::ADDED_TO_STAGE, this);
    if (btClose_) {
        // Unhooked while btClose_ is still set, because wireCloseButton() does nothing once it is
        // null.
        wireCloseButton(false);
        btClose_->removeFromParent(true);
        btClose_.reset();
    }
    if (back_) {
        back_->removeFromParent(true);
        back_.reset();
    }
    if (backContainer_) {
        backContainer_->removeFromParent(true);
        backContainer_.reset();
    }
    // A screen removed while it loads never builds, even when the manager completes later.
    waitingForAssets_ = false;
    assets_ = nullptr;
    platform::Sprite::dispose();
}

}  // namespace quorvale
