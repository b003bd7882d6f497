#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale {

class Button;
class IKivAssetManager;
class KivPanelPreloader;
class PanelTransition;

// What a screen loads before it builds: a file path (queued with addToLoadQueue) or a folder or
// file object (queued with enqueue).
using PanelAsset = std::variant<std::string, std::filesystem::path>;

// The base of every screen. Pushed onto the screen stack, a screen loads its asset folders under a dim
// loading indicator, builds itself, opens with a transition, and when it is closed (close button,
// back key, overlay touch, or its own logic) runs its closing transition, sends "kivpanelevent.closed"
// and removes itself from the stack, which disposes it at the end of the loop turn.
//
// Hook order (each a protected virtual that subclasses override, usually calling the base):
//   added to the stage → onAddedToStage: background container, showPreloader(), pushdAssetsToLoadQueue(),
//     then the pictures of atlasesToRestore_ brought back, then loading (or construct() at once when
//     there is nothing to load)
//   loaded → onLoadingComplete → construct: constructCommon, alignBeforeTransition, removePreloader,
//     initTransitions, opening transition (→ initialized) or initialized at once, then isConstructed
//   initialized: close button live, alignAfterTransition, close lock released, a pending close runs
//   close → onCloseScreen → closeScreen → closing transition → onFinishClosed
//
// A screen cannot be on the stage while it is being constructed, so no hook runs from the
// constructor: subclasses set their input data and panelName_ in their own constructors and may be
// made with std::make_shared.
class KivPanel : public platform::Sprite {
public:
    static inline const std::string CLOSE_BUTTON = "CLOSE_BUTTON_OBJECT";
    static inline const std::string BACKGROUND = "BACK_OBJECT";
    static inline const std::string BACKGROUND_TEXTURE = "panel_background";
    static inline const std::string CLOSE_BUTTON_TEXTURE = "btn_next_normal";
    static inline const std::string CLICK_SOUND = "btn_click";

    KivPanel();
    ~KivPanel() override;

    // True once construct() of the base has run to its end (a subclass that replaces construct()
    // sets constructed_ itself when it wants the overlay touch to close it).
    bool isConstructed() const { return constructed_; }
    // Close as if the close button had been pressed, as soon as the close lock allows. Once the close
    // has begun, further requests have no effect.
    virtual void simulatePressClose();
    // The device back key reached this screen as the top of the stack; true consumes the key. The
    // base does nothing and answers false.
    virtual bool backButtonPressed();
    void dispose() override;
    const std::string& panelName() const { return panelName_; }

    // Where the screen is in its life: created, loading, opening, open, closing, closed.
    enum class State { Created, Loading, Opening, Open, Closing, Closed };
    State state() const { return state_; }

    // Read access for tests and subclasses' neighbours.
    const std::shared_ptr<Button>& closeButton() const { return btClose_; }
    const std::shared_ptr<platform::Sprite>& backContainer() const { return backContainer_; }
    // The background picture, the board the screen's content lies on; nullptr before the build.
    const std::shared_ptr<platform::DisplayObject>& background() const { return back_; }
    const std::shared_ptr<KivPanelPreloader>& preloader() const { return panelPreloader_; }
    const std::shared_ptr<PanelTransition>& openTransition() const { return openTransition_; }
    const std::shared_ptr<PanelTransition>& closeTransition() const { return closeTransition_; }

protected:
    virtual void onAddedToStage(platform::Event* event);
    virtual void onLoadingComplete(platform::Event* event);
    // Adds a loading indicator with that alpha on top of the screen, unless there is one already.
    virtual void showPreloader(double alpha = 0.1);
    // Nothing here; subclasses append what to load to preloadAssetsList_.
    virtual void pushdAssetsToLoadQueue();
    virtual void construct();
    virtual void removePreloader();
    virtual void alignAfterTransition();
    // The default pair over the close button and the background container.
    virtual void initTransitions();
    virtual void initialized();
    // A background picture of "panel_background" in the background container, and a close button
    // skinned "btn_next_normal" on the screen.
    virtual void constructCommon();
    // Scales the background to fit the stage, centres its container and puts the close button,
    // scaled alike, in the bottom-right corner inside the margin.
    virtual void alignBeforeTransition();
    virtual void onCloseScreen(platform::Event* event);
    // Runs the closing transition, then onFinishClosed (at once when there is none). Runs once: a
    // second close, from any side, is ignored.
    virtual void closeScreen();
    // Sends "kivpanelevent.closed" without data, then removes the screen from the stack with disposal.
    virtual void onFinishClosed();
    // The removal from the stack, for subclasses that send their own close events first. Does nothing
    // when the screen is no longer on the stack (a removal by class got there first).
    void removeFromStack();

    bool constructed_ = false;
    std::shared_ptr<Button> btClose_;
    IKivAssetManager* assets_ = nullptr;
    double BORDER;
    std::shared_ptr<PanelTransition> openTransition_;
    std::shared_ptr<PanelTransition> closeTransition_;
    std::shared_ptr<platform::DisplayObject> back_;
    std::shared_ptr<platform::Sprite> backContainer_;
    std::string panelName_;
    std::vector<PanelAsset> preloadAssetsList_;
    // Atlases kept from an earlier opening whose pictures the screen released when it went: brought
    // back before the assets load.
    std::vector<std::string> atlasesToRestore_;
    std::shared_ptr<KivPanelPreloader> panelPreloader_;
    bool simulateClose_ = false;
    bool lockedFromDestroy_ = true;

private:
    void loadPreloadAssets();
    void onQueueLoaded();
    void wireCloseButton(bool on);

    State state_ = State::Created;
    bool waitingForStage_ = true;
    bool waitingForAssets_ = false;
    bool closeStarted_ = false;
};

}  // namespace quorvale
