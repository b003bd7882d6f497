/*
 * Carries the root object from launch to its first screen, and through suspensions and release.
 * initialize() starts the loader, whose callback sets up the social manager and then opens the
 * intro on a first run or the level select on a later one. session_ is shared with the flow's
 * actions and is empty between levels; whether it is set decides how a pause change, a suspension
 * or an activation is handled. release() ends the session before it lets the social manager go.
 */
#include "play/MainClip.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "play/flow/IGameScreens.hpp"
#include "play/flow/PlayReport.hpp"

namespace quorvale {

MainClip::MainClip(platform::AudioBackend* audio) : loader_(*this, audio, [this] { onLoaded(); }) {
    // The listener looks up session_ at each change, so one registration serves whichever level is
    // being played and does nothing between levels.
    pauses_.setListener([this](bool paused) {
        if (session_) session_->setPause(paused);
    });
}

MainClip::~MainClip() {
    *alive_ = false;
    releaseSocialManager();
}

void MainClip::initialize() { loader_.start(); }

void MainClip::release() {
    if (session_) session_->end();
    session_.reset();
    releaseSocialManager();
}

const std::shared_ptr<VevadGame>& MainClip::game() const {
    // The result is a reference, so without a session it needs an empty pointer that outlives the
    // call.
    static const std::shared_ptr<VevadGame> none;
    return session_ ? session_->game() : none;
}

void MainClip::onLoaded() {
    createSocialManager();
    openFirstScreen();
}

void MainClip::createSocialManager() {
    if (!socialMaker_ || social_) return;
    social_ = socialMaker_();
    if (!social_) return;
    auto& registry = CommonManager::instance();
    // Registered before init(), so code run by init() can already find it in the registry.
    registry.setSocialManager(social_.get());
    social_->init();
    const pugi::xml_document* gameConfig =
        registry.assetManager() != nullptr ? registry.assetManager()->getConfigXML("gameConfig") : nullptr;
    social_->deserializeRewards(gameConfig != nullptr ? gameConfig->document_element().child("socialRewards")
                                                      : pugi::xml_node());
}

void MainClip::releaseSocialManager() {
    if (!social_) return;
    auto& registry = CommonManager::instance();
    // The entry is cleared only while it still points to this manager; another one registered
    // since stays.
    if (registry.socialManager() == social_.get()) registry.setSocialManager(nullptr);
    // Screens still on the stage stop listening to it as they go: it is released after them.
    std::shared_ptr<ISocialManager> social = std::move(social_);
    if (auto* runtime = platform::Runtime::current()) runtime->disposeLater(std::move(social));
}

void MainClip::openFirstScreen() {
    auto& registry = CommonManager::instance();
    const bool firstRun = loader_.isFirstRun();
    if (firstRun) {
        if (auto* analytics = registry.analyticsManager()) {
            analytics->platform().trackCustomEvent(
                "InstallRTB", {{"EventId", platform::Settings::get(INSTALL_TOKEN_SETTING, INSTALL_TOKEN_DEFAULT)}});
        }
    }
    if (!screens_) return;
    if (firstRun) {
        flow_.fire(FlowEvent::FirstRun);
        showIntroCutscenes();
    } else {
        flow_.fire(FlowEvent::LaterRun);
        if (auto* sounds = registry.soundManager())
            sounds->playSound("LevelSelectMusic", 1, SoundDefines::INFINITE_LOOPS);
        showLevelSelectPanel();
    }
}

// ---- the pause counter and the application's suspension ----

void MainClip::setPause(bool value) {
    if (value) {
        pauses_.add();
    } else {
        pauses_.remove();
    }
}

void MainClip::deactivateForSuspend() {
    // The platform may report a suspension twice; one suspension holds one count.
    if (pauses_.suspended()) return;
    if (session_) {
        // An open pause menu has reported the pause already.
        auto* panels = CommonManager::instance().panelManager();
        if (!panels || !panels->getPopUpByClass<IOptionsPanel>()) PlayReport::pause(globalLevelIndex_, true);
        session_->game()->deactivate();
    } else {
        PlayReport::pause(globalLevelIndex_, false);
    }
    // Counted last: openPauseMenu refuses a request while the counter is not zero, so a menu asked
    // for by the deactivate() call above would be turned away if the suspension were already
    // counted.
    pauses_.suspend();
}

void MainClip::activateFromSuspend() {
    if (!pauses_.resume()) return;
    if (!session_) {
        if (auto* sounds = CommonManager::instance().soundManager()) sounds->resumeAllSounds();
        PlayReport::resume(globalLevelIndex_, false);
        return;
    }
    auto* panels = CommonManager::instance().panelManager();
    // With a rage panel up or a level still starting, the game is not activated. If its view
    // became ready in the background, the held step is taken up here instead.
    auto rage = panels ? panels->getPopUpByClass<IRagePanel>() : nullptr;
    if (!rage && !flow_.levelStarting()) {
        session_->game()->activateFromSuspend();
    } else if (flow_.step() == FlowStep::ViewHeld && flow_.fire(FlowEvent::Activated)) {
        onViewReady();
    }
}

}  // namespace quorvale
