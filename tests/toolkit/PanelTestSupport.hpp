#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ToolkitTestSupport.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/panels/KivPanel.hpp"
#include "toolkit/panels/KivPanelEvent.hpp"
#include "toolkit/panels/KivPanelManager.hpp"
#include "toolkit/transitions/PanelTransition.hpp"

namespace quorvale::testing {

// A screen that records its hooks (calling the base in each), answers the back key as told, and
// opens and closes without transitions unless asked for them.
class TestPanel : public KivPanel {
public:
    explicit TestPanel(std::vector<std::string>* log = nullptr, bool transitions = false)
        : log_(log), transitions_(transitions) {}

    bool answerBack = false;
    int backCalls = 0;
    std::vector<PanelAsset> toLoad;
    std::vector<std::string> toRestore;

    bool backButtonPressed() override {
        ++backCalls;
        note("backButtonPressed");
        return answerBack;
    }
    void dispose() override {
        if (!isDisposed()) note("dispose");
        KivPanel::dispose();
    }
    // Public here, for tests that drive them directly.
    void showPreloader(double alpha = 0.1) override {
        note("showPreloader");
        KivPanel::showPreloader(alpha);
    }
    void onCloseScreen(platform::Event* e) override {
        note("onCloseScreen");
        KivPanel::onCloseScreen(e);
    }
    void closeScreen() override {
        note("closeScreen");
        KivPanel::closeScreen();
    }

protected:
    void onAddedToStage(platform::Event* e) override {
        note("onAddedToStage");
        KivPanel::onAddedToStage(e);
    }
    void onLoadingComplete(platform::Event* e) override {
        note("onLoadingComplete");
        KivPanel::onLoadingComplete(e);
    }
    void pushdAssetsToLoadQueue() override {
        note("pushdAssetsToLoadQueue");
        preloadAssetsList_ = toLoad;
        atlasesToRestore_ = toRestore;
    }
    void construct() override {
        note("construct");
        KivPanel::construct();
        note("constructed");
    }
    void removePreloader() override {
        note("removePreloader");
        KivPanel::removePreloader();
    }
    void alignAfterTransition() override { note("alignAfterTransition"); }
    void initTransitions() override {
        note("initTransitions");
        if (transitions_) KivPanel::initTransitions();
    }
    void initialized() override {
        note("initialized");
        KivPanel::initialized();
    }
    void constructCommon() override {
        note("constructCommon");
        KivPanel::constructCommon();
    }
    void alignBeforeTransition() override {
        note("alignBeforeTransition");
        KivPanel::alignBeforeTransition();
    }
    void onFinishClosed() override {
        note("onFinishClosed");
        KivPanel::onFinishClosed();
    }

private:
    void note(const std::string& what) {
        if (log_ != nullptr) log_->push_back(what);
    }
    std::vector<std::string>* log_;
    bool transitions_;
};

// The stack in the registry, with a root container on the stage.
struct PanelFixture : ToolkitFixture {
    std::shared_ptr<platform::Sprite> root = stage->addChild(std::make_shared<platform::Sprite>());
    KivPanelManager panels{stage};

    PanelFixture();

    // A screen with the base look that opens and closes at once; counts its close events.
    std::shared_ptr<TestPanel> push(int* closed = nullptr, bool transitions = false);
    // The back key as the runtime sends it; true when the default (leaving the app) was prevented.
    bool backKey();
};

}  // namespace quorvale::testing
