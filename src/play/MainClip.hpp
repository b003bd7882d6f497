#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main/MainClipBase.hpp"
#include "play/FlowStateMachine.hpp"
#include "play/LevelSession.hpp"
#include "play/PauseCounter.hpp"
#include "play/StartUpLoader.hpp"

namespace quorvale {

class KivPanel;
class IGameScreens;
class LevelStatisticCollector;

class IAnalyticsObject;
class ISocialManager;

namespace platform {
class AudioBackend;
}  // namespace platform

// The root display object. It wires the game's pieces: the start-up loader (logo, staged loading,
// "progress" and "ready"), the game flow's state machine (which screen follows which), the session of
// the level being played and the pause counter that halts it while a screen covers it or the
// application is in the background. Its own part is opening the screens the flow asks for and handing
// their close data on. Without a screens factory it opens no screen.
class MainClip : public MainClipBase {
public:
    // The flow's next step after a result screen.
    static inline const std::string NEXT_NONE = "none";
    static inline const std::string NEXT_RAGE = "ragePanel";
    static inline const std::string NEXT_RAGE_WITHOUT_PLAY = "rageWithoutPlay";
    static inline const std::string NEXT_LEVEL_SELECT = "levelSelectPanel";
    static inline const std::string NEXT_GAME_OVER = "gameOverPanel";
    // Opening the level of this global index with a floor earns the third achievement.
    static constexpr int ACHIEVEMENT_FLOOR_LEVEL_INDEX = 30;

    static inline const std::vector<std::string>& START_UP_FOLDERS = StartUpLoader::START_UP_FOLDERS;
    static inline const std::vector<std::string>& CONFIG_FILES = StartUpLoader::CONFIG_FILES;
    static inline const std::string& FIRST_RUN_INVENTORY_FILE = StartUpLoader::FIRST_RUN_INVENTORY_FILE;
    // The setting holding the install-attribution token sent with "InstallRTB" on a first run, and the
    // token of this build (22 letters and digits).
    static inline const std::string INSTALL_TOKEN_SETTING = "install_attribution_token";
    static inline const std::string INSTALL_TOKEN_DEFAULT = "qv7Install0Token2Rt9Bx";

    // The backend plays the logo's jingle; without one the logo is silent.
    explicit MainClip(platform::AudioBackend* audio = nullptr);
    ~MainClip() override;

    void initialize() override;
    void deactivateForSuspend() override;
    void activateFromSuspend() override;
    void release() override;

    static std::set<std::string> settingsNames(const pugi::xml_node& root) {
        return StartUpLoader::settingsNames(root);
    }
    static std::vector<UpdatedFile> updatedFiles(const pugi::xml_node& root) {
        return StartUpLoader::updatedFiles(root);
    }

    void setGameScreens(std::shared_ptr<IGameScreens> screens) { screens_ = std::move(screens); }
    void setPlayOptions(PlayOptions options) { playOptions_ = std::move(options); }
    // Makes the levels' engines instead of the game's own (headless tests of the flow).
    void setLevelEngineMaker(LevelEngineMaker maker) { engineMaker_ = std::move(maker); }
    // Makes the social manager, created once the game has loaded, right after the coin-store gate; it
    // is put in the registry, started and given the configuration's login reward. None: no social
    // manager.
    using SocialManagerMaker = std::function<std::unique_ptr<ISocialManager>()>;
    void setSocialManagerMaker(SocialManagerMaker maker) { socialMaker_ = std::move(maker); }

    bool isFirstRun() const { return loader_.isFirstRun(); }
    bool isReady() const { return loader_.isReady(); }
    int pauseCounter() const { return pauses_.count(); }
    double lastRatio() const { return loader_.lastRatio(); }
    FlowStep flowStep() const { return flow_.step(); }
    const std::shared_ptr<VevadGame>& game() const;
    int globalLevelIndex() const { return globalLevelIndex_; }
    const std::string& floorId() const { return floorId_; }

    // One more (true) or one less (false) reason to halt the running level.
    void setPause(bool value);

    void showIntroCutscenes(bool playFromButton = false, bool startCutscenes = true);
    void showLevelSelectPanel(bool rageWasWithoutPlayButton = false);
    void showRagePanel(int additionalRage = 0, bool showPlayButton = true);

private:
    void onLoaded();
    void openFirstScreen();
    void createSocialManager();
    void releaseSocialManager();

    // The flow.
    void push(const std::shared_ptr<KivPanel>& screen);
    void onCutScenesClosed(bool showCredits);
    void onLevelSelectClosed(const std::any& data);
    void onPlay(const std::shared_ptr<KivPanel>& rage);
    void onLevelReady(const std::any& data);
    void levelFailedToPrepare(const std::string& why);
    void start();
    LevelSession::Handlers sessionHandlers();
    void onViewReported();
    void onViewReady();
    void showLevel();
    void onLevelFailed(const GameFailData* data);
    void onLevelCompleted(const std::shared_ptr<LevelStatisticCollector>& statistics);
    void showResult(const std::shared_ptr<KivPanel>& screen);
    // deactivated: asked for by a suspension, whose own report stands for the pause.
    void openPauseMenu(bool deactivated);
    void openHelp();
    void openQuitConfirm();
    void openInGameStore();
    void onStorePurchase(const std::string& key, std::int32_t price, std::shared_ptr<IAnalyticsObject> analytics);
    // bought: the purchase that closes the store, none when the player closed it.
    void closeInGameStore(const PurchaseCompleteData* bought, const std::string& key);
    void finishGameClosePanel(const std::any& data);
    std::string parseRecivedParams(const std::any& data);
    void applyQuit(const std::string& panelName = NEXT_RAGE);
    void quitEngine();
    void saveVevad();
    void fail();
    void complete(int numRages);

    StartUpLoader loader_;
    PauseCounter pauses_;
    FlowStateMachine flow_;
    std::unique_ptr<LevelSession> session_;

    std::shared_ptr<IGameScreens> screens_;
    PlayOptions playOptions_;
    LevelEngineMaker engineMaker_;
    SocialManagerMaker socialMaker_;
    std::unique_ptr<ISocialManager> social_;
    int globalLevelIndex_ = 0;
    std::string floorId_;
    bool levelSucceed_ = true;
    int numObtainedRage_ = 0;
    bool animateFirstLevel_ = false;
    std::weak_ptr<KivPanel> storePanel_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
