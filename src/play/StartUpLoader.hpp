#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/api/IKivAssetManager.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

class GestureController;
class KivLogo;

namespace platform {
class AudioBackend;
class Sprite;
}  // namespace platform

// The start-up of the root, in stages: the user record (a first run or a later one), the logo, the
// start-up folders and the installed update's description, the settings file, the configuration
// files, the services wired in the order they depend on each other, and the sounds. It reports
// "progress" {ratio} on the root and, once the logo has ended and the sounds are initialised, "ready";
// then it hands over to the game flow.
class StartUpLoader {
public:
    static inline const std::vector<std::string> START_UP_FOLDERS = {"assets/{0}x/common", "assets/{0}x/panels/common",
                                                                     "assets/{0}x/panels/additional", "assets/2x/fonts",
                                                                     "assets/{0}x/particles"};
    static inline const std::vector<std::string> CONFIG_FILES = {
        "floors.xml",           "gameConfig.xml",   "fb/facebookConfig.xml", "credits/credits.xml", "store/store.xml",
        "store/inAppStore.xml", "sounds.xml",       "floor/floor1.xml",      "floor/floor2.xml",    "floor/floor3.xml",
        "floor/floor4.xml",     "floor/floor5.xml", "floor/floor6.xml",      "floor/floor7.xml",    "language.json"};
    // Read on a first run only: what a new player starts with.
    static inline const std::string FIRST_RUN_INVENTORY_FILE = "firstuser/inventory.xml";

    // The stages, in the order they run; the logo plays beside them.
    enum class Stage { NotStarted, StartUpFolders, Settings, Configuration, Sounds, Loaded, Ready };

    // The root shows the logo and sends the reports; the backend plays the logo's jingle (none: a
    // silent logo). ready runs once, right after "ready".
    StartUpLoader(platform::Sprite& root, platform::AudioBackend* audio, std::function<void()> ready);
    ~StartUpLoader();
    StartUpLoader(const StartUpLoader&) = delete;
    StartUpLoader& operator=(const StartUpLoader&) = delete;

    // Runs once; the stages go on in the asset and sound managers' callbacks.
    void start();

    // The names a settings document lists: plain names, and "prefix=first::last" ranges expanded.
    static std::set<std::string> settingsNames(const pugi::xml_node& root);
    // The files an installed update's description replaces: entries whose file lies outside the
    // storage folder, or does not match the digest the entry gives ("sha256"), are left out.
    static std::vector<UpdatedFile> updatedFiles(const pugi::xml_node& root);

    Stage stage() const { return stage_; }
    bool isFirstRun() const { return firstRun_; }
    bool isReady() const { return stage_ == Stage::Ready; }
    double lastRatio() const { return lastRatio_; }

private:
    void readUserRecord();
    void startLogo();
    // A returning player may tap the logo away once it has loaded (Utils::SKIP_LOGO_IF_NOT_AT_FIRS).
    void onLogoLoaded();
    void onLogoEnd();
    void loadStartUpFolders();
    void applyUpdateDescription();
    void loadSettings();
    void onSettingsLoaded();
    void loadConfigs();
    // Loads what is queued, reporting its ratio as from + weight x ratio, then goes on with done.
    void loadBatch(IKivAssetManager& assets, double from, double weight, void (StartUpLoader::*done)());
    void onConfigsLoaded();
    // Hands the loaded configuration to the services, in the order they depend on each other.
    void wireServices();
    void wireInventory();
    void loadSounds();
    void onSoundsInitialized();
    void progress(double ratio);
    void maybeReady();

    platform::Sprite& root_;
    platform::AudioBackend* audio_;
    std::function<void()> ready_;
    std::shared_ptr<KivLogo> logo_;
    std::shared_ptr<GestureController> logoSkip_;
    Stage stage_ = Stage::NotStarted;
    bool firstRun_ = true;
    bool logoEnded_ = false;
    double lastRatio_ = 0.0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
