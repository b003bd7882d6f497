/*
 * Keeps an ordered stack of pop-ups in step with the display tree, dims what lies behind modal
 * ones and routes the back key, overlay touches and network loss to screens. A push attaches the
 * overlay, then the listener and stack entry, and the pop-up last. Explicit removal and a pop-up
 * leaving the stage by itself both end in unregister, which clears the entries at once but leaves
 * the overlay until the next frame. Listeners are registered with the manager as owner, so the
 * destructor can detach them by owner.
 */
#include "toolkit/panels/KivPanelManager.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "platform/display/TouchPhase.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

using platform::DisplayEvent;
using platform::DisplayObject;
using platform::Event;
using platform::Runtime;

namespace {
// Just a starting size: addPopUp stretches the overlay to the stage, and 100 by 100 remains only
// while no stage can be found.
constexpr double kOverlaySize = 100.0;
constexpr double kOverlayAlpha = 0.5;
}  // namespace

KivPanelManager::KivPanelManager(std::shared_ptr<platform::Stage> stage, StorePanels storePanels)
    : stage_(stage), storePanels_(std::move(storePanels)) {
    overlayFactory = [this] { return defaultOverlayFactory(); };
    if (storePanels_.makeStorePanelsController) storePanelsController_ = storePanels_.makeStorePanelsController();
}

// The callbacks capture this, so they are detached from objects that may live longer than the
// stack. Pop-ups still on display are not taken off here.
KivPanelManager::~KivPanelManager() {
    // A stack that outlives its runtime leaves the runtime alone.
    if (keyRuntime_ != nullptr && Runtime::current() == keyRuntime_) keyRuntime_->removeAllListeners(this);
    if (netMonitor_ != nullptr) netMonitor_->removeAllListeners(this);
    // Goes through touchOverlays_ rather than popUpToOverlay_, because an overlay waiting for its
    // next-frame removal has already left the map but still holds a touch callback.
    for (auto& weak : touchOverlays_) {
        if (auto overlay = weak.lock()) overlay->removeAllListeners(this);
    }
    for (auto& popUp : popUps_) popUp->removeAllListeners(this);
    if (auto stage = resizeStage_.lock()) stage->removeAllListeners(this);
    destroy();
}

IKivPanelManager::DisplayObjectPtr KivPanelManager::defaultOverlayFactory() {
    auto overlay = std::make_shared<platform::Quad>(kOverlaySize, kOverlaySize, 0x000000);
    overlay->setAlpha(kOverlayAlpha);
    DisplayObject* raw = overlay.get();
    // Captures a raw pointer, since a shared one stored in the overlay's own listener would keep
    // the overlay alive forever.
    overlay->addEventListener(platform::TouchEvent::TOUCH, this, [this, raw](Event& e) { onOverlayTouch(e, raw); });
    std::erase_if(touchOverlays_, [](const auto& w) { return w.expired(); });
    touchOverlays_.push_back(overlay);
    return overlay;
}

std::shared_ptr<platform::DisplayObjectContainer> KivPanelManager::parentContainer() const {
    if (root_) return root_;
    return stage_.lock();
}

// The result does not own the stage; use it at once and do not store it. It is null when the root
// is off stage and the constructor's stage is gone.
platform::Stage* KivPanelManager::currentStage() const {
    if (root_ && root_->stage() != nullptr) return root_->stage();
    return stage_.lock().get();
}

void KivPanelManager::sizeOverlay(DisplayObject& overlay) const {
    platform::Stage* stage = currentStage();
    if (stage == nullptr) return;
    overlay.setWidth(stage->stageWidth());
    overlay.setHeight(stage->stageHeight());
}

void KivPanelManager::setRoot(std::shared_ptr<platform::DisplayObjectContainer> root) {
    if (root == root_) return;
    bool previous = ignoreRemoval_;
    // Without this flag, the removal listener would unregister each pop-up as it leaves the stage,
    // erasing from popUps_ while the loop below walks it.
    ignoreRemoval_ = true;
    for (auto& popUp : popUps_) {
        popUp->removeFromParent();
        if (auto overlay = overlayOf(popUp.get())) overlay->removeFromParent();
    }
    ignoreRemoval_ = previous;
    root_ = std::move(root);
    if (auto parent = parentContainer()) {
        for (auto& popUp : popUps_) {
            // The overlay goes in before its pop-up, so that it lies directly beneath it and above
            // the earlier ones.
            if (auto overlay = overlayOf(popUp.get())) parent->addChild(overlay);
            parent->addChild(popUp);
        }
    }
    if (!popUps_.empty()) {
        // The new root may belong to a different stage, so the resize listener is dropped from the
        // remembered stage and attached afresh.
        listenForResize(false);
        listenForResize(true);
    }
    // The back key: the runtime sends it; the stack hears it before anything that listens later.
    if (Runtime* runtime = Runtime::current(); runtime != nullptr && keyRuntime_ == nullptr) {
        // Remembering the runtime keeps later root changes from adding a second key listener, and
        // tells the destructor which runtime to detach from.
        keyRuntime_ = runtime;
        runtime->addEventListener(Runtime::KEY_DOWN, this, [this](Event& e) { onKeyDown(e); });
    }
}

// Both checks throw before anything is changed, so a failed push leaves stack and display as they
// were. A factory that returns null gives a modal pop-up without an overlay.
void KivPanelManager::addPopUp(DisplayObjectPtr popUp, bool isModal, bool isCentered,
                               OverlayFactory customOverlayFactory) {
    if (!popUp) throw std::invalid_argument("addPopUp: no pop-up");
    auto parent = parentContainer();
    if (!parent) throw std::logic_error("addPopUp: the screen stack has neither a root nor a stage");

    if (isModal) {
        DisplayObjectPtr overlay = overlayOf(popUp.get());
        if (!overlay) {
            OverlayFactory factory = customOverlayFactory ? customOverlayFactory : overlayFactory;
            overlay = factory ? factory() : defaultOverlayFactory();
        }
        if (overlay) {
            sizeOverlay(*overlay);
            parent->addChild(overlay);
            popUpToOverlay_[popUp.get()] = overlay;
        }
    }

    // Everything that watches the pop-up is in place before it reaches the stage: a screen may build,
    // open and close again inside the addChild below.
    const DisplayObject* raw = popUp.get();
    popUp->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this, [this, raw](Event& e) {
        // Ignores events whose target is another object. A pop-up taken off the display by other
        // code is thus still dropped from the stack.
        if (e.target() != raw || ignoreRemoval_) return;
        if (isPopUp(raw)) unregister(raw);
    });
    popUps_.push_back(popUp);
    if (popUps_.size() == 1) listenForResize(true);

    parent->addChild(popUp);

    // The pop-up may already have left the stack during addChild, hence the second check.
    if (isCentered && isPopUp(raw)) centerPopUp(*popUp);
}

// Throws when the object is not on the stack. Unregistering comes first, so that the removal
// listener is gone before the pop-up leaves the stage.
void KivPanelManager::removePopUp(const DisplayObject* popUp, bool dispose) {
    if (!isPopUp(popUp)) throw std::invalid_argument(NOT_A_POPUP);
    // Holds the pop-up while unregister drops the stack's own references; the disposal callback
    // then carries it to the end of the turn.
    DisplayObjectPtr keep;
    for (auto& p : popUps_) {
        if (p.get() == popUp) keep = p;
    }
    unregister(popUp);
    keep->removeFromParent();
    if (!dispose) return;
    if (Runtime* runtime = Runtime::current()) {
        runtime->disposeLater(keep, [keep] { keep->dispose(); });
    } else {
        keep->dispose();
    }
}

// Safe to call for an object that is no longer listed: it returns without effect. Every entry of
// the object goes in one pass.
void KivPanelManager::unregister(const DisplayObject* popUp) {
    DisplayObjectPtr keep;
    for (auto& p : popUps_) {
        if (p.get() == popUp) keep = p;
    }
    if (!keep) return;
    keep->removeEventListener(DisplayEvent::REMOVED_FROM_STAGE, this);
    std::erase_if(popUps_, [popUp](const DisplayObjectPtr& p) { return p.get() == popUp; });

    auto it = popUpToOverlay_.find(popUp);
    if (it != popUpToOverlay_.end()) {
        DisplayObjectPtr overlay = it->second;
        // Forgotten now, so that a new push of the same object makes a new overlay; the old one stays
        // on screen (and takes touches) until the next frame.
        popUpToOverlay_.erase(it);
        if (Runtime* runtime = Runtime::current()) {
            // Weak, so the queued task neither prolongs the overlay's life nor fails if it is gone
            // by then.
            std::weak_ptr<DisplayObject> weak = overlay;
            std::weak_ptr<int> alive = lifeToken_;
            runtime->nextFrame([this, weak, alive] {
                auto o = weak.lock();
                if (!o) return;
                // An expired token means the manager no longer exists and its destructor has
                // already detached the touch listener, so no member may be used here.
                if (alive.expired()) {
                    o->removeFromParent(true);
                } else {
                    dropOverlay(o);
                }
            });
        } else {
            dropOverlay(overlay);
        }
    }
    if (popUps_.empty()) listenForResize(false);
}

void KivPanelManager::dropOverlay(const DisplayObjectPtr& overlay) {
    overlay->removeEventListener(platform::TouchEvent::TOUCH, this);
    overlay->removeFromParent(true);
}

bool KivPanelManager::isPopUp(const DisplayObject* popUp) const {
    return std::any_of(popUps_.begin(), popUps_.end(), [popUp](const DisplayObjectPtr& p) { return p.get() == popUp; });
}

bool KivPanelManager::isTopLevelPopUp(const DisplayObject* popUp) const {
    return !popUps_.empty() && popUps_.back().get() == popUp;
}

// Uses the size at the moment of the call: on a stage 1024 wide, a pop-up 400 wide gets x = 312,
// and one 1200 wide gets x = -88.
void KivPanelManager::centerPopUp(DisplayObject& popUp) {
    platform::Stage* stage = currentStage();
    if (stage == nullptr) return;
    popUp.setX((stage->stageWidth() - popUp.width()) / 2);
    popUp.setY((stage->stageHeight() - popUp.height()) / 2);
}

void KivPanelManager::removePopUpWhere(const PopUpPredicate& matches) {
    // No close sequence and no "kivpanelevent.closed": a screen removed this way did not close by the
    // player's choice, and listeners that act on its close data must not act now. Disposal waits for
    // the end of the loop turn, so a removal made from inside such a screen's own close event lets
    // the remaining listeners run on a live object.
    auto copy = popUps_;
    // Walks a copy because removePopUp erases from popUps_. The isPopUp test skips entries already
    // gone, such as the second entry of a repeated push, for which removePopUp would throw.
    for (auto& popUp : copy) {
        if (matches(*popUp) && isPopUp(popUp.get())) removePopUp(popUp.get(), true);
    }
}

// Searches from the bottom up: if the second and third of three pop-ups match, the second is
// returned.
IKivPanelManager::DisplayObjectPtr KivPanelManager::getPopUpWhere(const PopUpPredicate& matches) const {
    for (auto& popUp : popUps_) {
        if (matches(*popUp)) return popUp;
    }
    return nullptr;
}

IKivPanelManager::DisplayObjectPtr KivPanelManager::getTopPanel() const {
    return popUps_.empty() ? nullptr : popUps_.back();
}

IKivPanelManager::DisplayObjectPtr KivPanelManager::overlayOf(const DisplayObject* popUp) const {
    auto it = popUpToOverlay_.find(popUp);
    return it != popUpToOverlay_.end() ? it->second : nullptr;
}

// Turning it on does not detach an earlier listener, so callers either start from an empty stack
// or switch it off first. The stage is remembered because currentStage may name another one later.
void KivPanelManager::listenForResize(bool on) {
    if (!on) {
        if (auto stage = resizeStage_.lock()) stage->removeEventListener(DisplayEvent::RESIZE, this);
        resizeStage_.reset();
        return;
    }
    platform::Stage* stage = currentStage();
    if (stage == nullptr) return;
    // Turns the raw pointer into a shared one; a stage not owned by a shared pointer gets no
    // resize listener.
    auto shared = stage->weak_from_this().lock();
    if (!shared) return;
    resizeStage_ = shared;
    shared->addEventListener(DisplayEvent::RESIZE, this, [this](Event&) { onResize(); });
}

// Only overlays are resized; the pop-ups keep their position and size here.
void KivPanelManager::onResize() {
    for (auto& popUp : popUps_) {
        if (auto overlay = overlayOf(popUp.get())) sizeOverlay(*overlay);
    }
}

void KivPanelManager::onKeyDown(Event& event) {
    const auto* key = event.dataAs<platform::KeyboardData>();
    if (key == nullptr || key->keyCode != Runtime::kBackKeyCode) return;
    // Only the top entry is asked. If it is not a KivPanel or answers false, the event travels on
    // to later listeners.
    auto panel = std::dynamic_pointer_cast<KivPanel>(getTopPanel());
    if (!panel) return;
    if (panel->backButtonPressed()) {
        event.preventDefault();
        event.stopImmediatePropagation();
    }
}

void KivPanelManager::onOverlayTouch(Event& event, DisplayObject* overlay) {
    const auto* touches = platform::TouchEvent::from(event);
    // Reacts to the start of a touch alone, so moving or lifting the finger does not ask again.
    if (touches == nullptr || touches->getTouch(overlay, platform::TouchPhase::BEGAN) == nullptr) return;
    auto panel = std::dynamic_pointer_cast<KivPanel>(getTopPanel());
    if (panel && panel->isConstructed()) panel->simulatePressClose();
}

// The monitor is not owned: it must outlive the manager or be replaced first, for instance with
// nullptr, which just detaches.
void KivPanelManager::setNetConnection(platform::EventDispatcher* monitor, std::function<bool()> isConnected) {
    if (netMonitor_ != nullptr) netMonitor_->removeAllListeners(this);
    netMonitor_ = monitor;
    isConnected_ = std::move(isConnected);
    if (netMonitor_ != nullptr) {
        netMonitor_->addEventListener(NET_DISCONNECTED, this, [this](Event&) { onDisconnected(); });
    }
}

void KivPanelManager::onDisconnected() {
    // The state is asked afresh, so an event arriving after the connection is back changes
    // nothing. Without a query function the event is taken at its word.
    if (isConnected_ && isConnected_()) return;
    if (!storePanels_.isInAppStorePanel) return;
    auto store = getPopUpWhere(storePanels_.isInAppStorePanel);
    if (!store) return;
    // This starts the store's normal close, which may still be running when the no-connection
    // screen is pushed above it.
    if (auto panel = std::dynamic_pointer_cast<KivPanel>(store)) panel->simulatePressClose();
    if (!storePanels_.makeNetConnectionPanel) return;
    if (DisplayObjectPtr noConnection = storePanels_.makeNetConnectionPanel()) addPopUp(noConnection, true, false);
}

// May be called repeatedly; the destructor calls it too, and the reset pointer makes later calls
// do nothing.
void KivPanelManager::destroy() {
    if (!storePanelsController_) return;
    storePanelsController_->destroy();
    storePanelsController_.reset();
}

}  // namespace quorvale
