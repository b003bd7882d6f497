#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "app/main/MainClipBase.hpp"
#include "engine/headless/RunFile.hpp"
#include "play/game/VevadGame.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

class GestureController;
class KivLogo;
class KivPanel;
class IGameScreens;
class VevadGame;
class LevelStatisticCollector;
struct ResultPanelCloseData;

class IAnalyticsObject;
class ISocialManager;

namespace platform {
class AudioBackend;
class Event;
}  // namespace platform

// Developer options of the level runs, never shown to players: record the gestures of every play to
// a file, play a recorded run instead of the player's touches, and the engine's random seed (0: a new
// one per play).
struct PlayOptions {
    std::string recordRunTo;
    std::optional<engine::RunFile> replay;
    std::uint64_t seed = 0;
};

// The root display object. It plays the logo, then loads the game in stages (start-up folders and the
// installed update's description, the settings file, the configuration files, the sounds), reporting
// "progress" {ratio}, and sends "ready" once the logo has ended and the sounds are initialised. Then it
// opens the first screen and drives the game from screen to screen: the level select, the rage screen,
// the preparation and the play of a level, the in-level store, the pause menu and the result screens.
// It keeps the pause counter that halts a running level while a screen covers it or the application is
// in the background. Without a screens factory it opens no screen.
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

    static inline const std::vector<std::string> START_UP_FOLDERS = {"assets/{0}x/common", "assets/{0}x/panels/common",
                                                                     "assets/{0}x/panels/additional", "assets/2x/fonts",
                                                                     "assets/{0}x/particles"};
    static inline const std::vector<std::string> CONFIG_FILES = {
        "floors.xml",           "gameConfig.xml",   "fb/facebookConfig.xml", "credits/credits.xml", "store/store.xml",
        "store/inAppStore.xml", "sounds.xml",       "floor/floor1.xml",      "floor/floor2.xml",    "floor/floor3.xml",
        "floor/floor4.xml",     "floor/floor5.xml", "floor/floor6.xml",      "floor/floor7.xml",    "language.json"};
    // The setting holding the install-attribution token sent with "InstallRTB" on a first run, and the
    // token of this build (22 letters and digits).
    static inline const std::string INSTALL_TOKEN_SETTING = "install_attribution_token";
    static inline const std::string INSTALL_TOKEN_DEFAULT = "qv7Install0Token2Rt9Bx";
    // Read on a first run only: what a new player starts with.
    static inline const std::string FIRST_RUN_INVENTORY_FILE = "firstuser/inventory.xml";

    // The backend plays the logo's jingle; without one the logo is silent.
    explicit MainClip(platform::AudioBackend* audio = nullptr);
    ~MainClip() override;

    void initialize() override;
    void deactivateForSuspend() override;
    void activateFromSuspend() override;
    void release() override;

    // The names a settings document lists: plain names, and "prefix=first::last" ranges expanded.
    static std::set<std::string> settingsNames(const pugi::xml_node& root);
    // The files an installed update's description replaces: entries whose file lies outside the
    // storage folder, or does not match the digest the entry gives ("sha256"), are left out.
    static std::vector<UpdatedFile> updatedFiles(const pugi::xml_node& root);

    void setGameScreens(std::shared_ptr<IGameScreens> screens) { screens_ = std::move(screens); }
    void setPlayOptions(PlayOptions options) { playOptions_ = std::move(options); }
    // Makes the levels' engines instead of the game's own (headless tests of the flow).
    void setLevelEngineMaker(LevelEngineMaker maker) { engineMaker_ = std::move(maker); }
    // Makes the social manager, created once the game has loaded, right after the coin-store gate; it
    // is put in the registry, started and given the configuration's login reward. None: no social
    // manager.
    using SocialManagerMaker = std::function<std::unique_ptr<ISocialManager>()>;
    void setSocialManagerMaker(SocialManagerMaker maker) { socialMaker_ = std::move(maker); }

    bool isFirstRun() const { return firstRun_; }
    bool isReady() const { return readySent_; }
    int pauseCounter() const { return pauseCounter_; }
    double lastRatio() const { return lastRatio_; }
    const std::shared_ptr<VevadGame>& game() const { return game_; }
    int globalLevelIndex() const { return globalLevelIndex_; }
    const std::string& floorId() const { return floorId_; }

    // One more (true) or one less (false) reason to halt the running level.
    void setPause(bool value);

    void showIntroCutscenes(bool playFromButton = false, bool startCutscenes = true);
    void showLevelSelectPanel(bool rageWasWithoutPlayButton = false);
    void showRagePanel(int additionalRage = 0, bool showPlayButton = true);

private:
    void startLogo();
    // A returning player may tap the logo away once it has loaded (Utils::SKIP_LOGO_IF_NOT_AT_FIRS).
    void onLogoLoaded();
    void onLogoEnd();
    void loadStartUpFolders();
    void applyUpdateDescription();
    void loadSettings();
    void loadConfigs();
    void onConfigsLoaded();
    // Hands the loaded configuration to the services, in the order they depend on each other.
    void wireServices();
    void onSoundsInitialized();
    void progress(double ratio);
    void maybeReady();
    void openFirstScreen();
    void createSocialManager();
    void releaseSocialManager();

    // The flow.
    void push(const std::shared_ptr<KivPanel>& screen);
    void onLevelSelectClosed(const std::any& data);
    void onPlay(const std::shared_ptr<KivPanel>& rage);
    void onLevelReady(const std::any& data);
    void levelFailedToPrepare(const std::string& why);
    void start();
    // The level's ids and the player's coins, rage level and stars as the level starts.
    void reportLevelStart(const engine::LevelConfig& level);
    // The end of a completed level: the level result summary's final values, the end of the play and
    // the summary's tag.
    void reportCompletion(const LevelStatisticCollector* statistics);
    void onViewReady();
    void showLevel();
    void listenToGame();
    void stopListeningToGame();
    void onFinishGame(platform::Event& event);
    // deactivated: asked for by a suspension, whose own report stands for the pause.
    void openPauseMenu(bool deactivated);
    void openInGameStore();
    void onStorePurchase(const std::string& key, std::int32_t price, std::shared_ptr<IAnalyticsObject> analytics);
    void closeInGameStore(bool purchased, const std::string& key);
    // The bought weapon's story, when the player is logged in with the publishing permission.
    void postWeaponStory(const std::string& key);
    void finishGameClosePanel(const std::any& data);
    std::string parseRecivedParams(const std::any& data);
    void applyQuit(const std::string& panelName = NEXT_RAGE);
    void quitEngine();
    // Ends the level controller, if any, and takes it off the stage.
    void destroyGame();
    void saveVevad();
    void fail();
    void complete(int numRages);

    platform::AudioBackend* audio_;
    std::shared_ptr<KivLogo> logo_;
    std::shared_ptr<GestureController> logoSkip_;
    bool initialized_ = false;
    bool firstRun_ = true;
    bool logoEnded_ = false;
    bool soundsReady_ = false;
    bool readySent_ = false;
    int pauseCounter_ = 0;

    std::shared_ptr<IGameScreens> screens_;
    PlayOptions playOptions_;
    LevelEngineMaker engineMaker_;
    SocialManagerMaker socialMaker_;
    std::unique_ptr<ISocialManager> social_;
    std::shared_ptr<VevadGame> game_;
    int globalLevelIndex_ = 0;
    std::string floorId_;
    bool levelSucceed_ = true;
    int numObtainedRage_ = 0;
    std::weak_ptr<KivPanel> storePanel_;
    bool storeListening_ = false;
    bool animateFirstLevel_ = false;
    bool suspended_ = false;
    bool quit_ = true;
    bool waitingForView_ = false;
    bool viewReadyWhileSuspended_ = false;
    bool preparing_ = false;
    double lastRatio_ = 0.0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
