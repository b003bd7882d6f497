#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IDestroyable.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "platform/EventDispatcher.hpp"
#include "toolkit/panels/StorePanels.hpp"

namespace quorvale {

namespace platform {
class Runtime;
class Stage;
}  // namespace platform

// The screen stack (registry slot panelManager). Pop-ups are kept in push order, the top one last;
// each modal pop-up has a dimming overlay directly below it, kept stage-sized. The device back key
// goes to the top screen; a touch on an overlay made by defaultOverlayFactory asks the top screen to
// close; on loss of the network an open coin store gives way to the no-connection screen.
//
// Lifetime: removePopUp takes a pop-up off at once and, when asked, disposes it at the end of the
// loop turn (a screen removes itself from inside its own callbacks). Its overlay goes at the start of
// the next frame and takes touches until then.
//
// Pushing an object that is already on the stack gives it a second entry, as before, but not a
// second overlay: its overlay moves up with it. Removing it takes every entry off, since the object
// leaves the display either way.
class KivPanelManager : public platform::EventDispatcher, public IKivPanelManager {
public:
    static inline const std::string NOT_A_POPUP = "Display object is not a pop-up.";
    static inline const std::string NET_DISCONNECTED = "kivnetconnectionevent.disconnected";

    // stage: where pop-ups go while there is no root. Creates the store-panels controller.
    explicit KivPanelManager(std::shared_ptr<platform::Stage> stage = nullptr, StorePanels storePanels = {});
    ~KivPanelManager() override;

    // The factory used when a push names none (initially defaultOverlayFactory).
    OverlayFactory overlayFactory;

    DisplayObjectPtr defaultOverlayFactory() override;
    std::shared_ptr<platform::DisplayObjectContainer> root() const override { return root_; }
    void setRoot(std::shared_ptr<platform::DisplayObjectContainer> root) override;
    void addPopUp(DisplayObjectPtr popUp, bool isModal = true, bool isCentered = false,
                  OverlayFactory customOverlayFactory = {}) override;
    using IKivPanelManager::removePopUp;
    void removePopUp(const platform::DisplayObject* popUp, bool dispose = false) override;
    bool isPopUp(const platform::DisplayObject* popUp) const override;
    bool isTopLevelPopUp(const platform::DisplayObject* popUp) const override;
    void centerPopUp(platform::DisplayObject& popUp) override;
    void removePopUpWhere(const PopUpPredicate& matches) override;
    DisplayObjectPtr getPopUpWhere(const PopUpPredicate& matches) const override;
    DisplayObjectPtr getTopPanel() const override;
    DisplayObjectPtr topPopUp() const { return getTopPanel(); }

    // The connectivity monitor: on its "kivnetconnectionevent.disconnected", isConnected() is asked
    // and, when it answers false, an open coin store is closed and a no-connection screen pushed.
    void setNetConnection(platform::EventDispatcher* monitor, std::function<bool()> isConnected);

    // Destroys the store-panels controller and drops it.
    void destroy();

    // For tests and diagnostics.
    const std::vector<DisplayObjectPtr>& popUps() const { return popUps_; }
    DisplayObjectPtr overlayOf(const platform::DisplayObject* popUp) const;
    IDestroyable* storePanelsController() const { return storePanelsController_.get(); }
    bool ignoreRemoval() const { return ignoreRemoval_; }

private:
    std::shared_ptr<platform::DisplayObjectContainer> parentContainer() const;
    platform::Stage* currentStage() const;
    void unregister(const platform::DisplayObject* popUp);
    void dropOverlay(const DisplayObjectPtr& overlay);
    void sizeOverlay(platform::DisplayObject& overlay) const;
    void listenForResize(bool on);
    void onResize();
    void onKeyDown(platform::Event& event);
    void onOverlayTouch(platform::Event& event, platform::DisplayObject* overlay);
    void onDisconnected();

    std::vector<DisplayObjectPtr> popUps_;
    std::map<const platform::DisplayObject*, DisplayObjectPtr> popUpToOverlay_;
    std::vector<std::weak_ptr<platform::DisplayObject>> touchOverlays_;
    bool ignoreRemoval_ = false;
    std::shared_ptr<platform::DisplayObjectContainer> root_;
    std::weak_ptr<platform::Stage> stage_;
    std::weak_ptr<platform::DisplayObject> resizeStage_;
    platform::Runtime* keyRuntime_ = nullptr;
    StorePanels storePanels_;
    std::unique_ptr<IDestroyable> storePanelsController_;
    platform::EventDispatcher* netMonitor_ = nullptr;
    std::function<bool()> isConnected_;
    // Next-frame work checks it, so that a stack gone by then is not touched.
    std::shared_ptr<int> lifeToken_ = std::make_shared<int>(0);
};

}  // namespace quorvale
