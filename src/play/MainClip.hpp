#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/main/MainClipBase.hpp"

namespace pugi {
class xml_node;
}

namespace quorvale {

class KivLogo;
class DemoPanel;

namespace platform {
class AudioBackend;
}

// The root display object. It plays the logo, then loads the game in stages (start-up folders and the
// installed update's description, the settings file, the configuration files, the sounds), reporting
// "progress" {ratio}, and sends "ready" once the logo has ended and the sounds are initialised. Then it
// opens the first screen. The game flow between screens comes with the screens themselves; until then
// the first screen is the toolkit's demo screen over the level-select music.
class MainClip : public MainClipBase {
public:
    static inline const std::vector<std::string> START_UP_FOLDERS = {
        "assets/{0}x/common", "assets/{0}x/panels/common", "assets/{0}x/panels/additional", "assets/2x/fonts",
        "assets/{0}x/particles"};
    static inline const std::vector<std::string> CONFIG_FILES = {
        "floors.xml", "gameConfig.xml", "fb/facebookConfig.xml", "credits/credits.xml", "store/store.xml",
        "store/inAppStore.xml", "sounds.xml", "floor/floor1.xml", "floor/floor2.xml", "floor/floor3.xml",
        "floor/floor4.xml", "floor/floor5.xml", "floor/floor6.xml", "floor/floor7.xml", "language.json"};

    // The backend plays the logo's jingle; without one the logo is silent.
    explicit MainClip(platform::AudioBackend* audio = nullptr);
    ~MainClip() override;

    void initialize() override;
    void deactivateForSuspend() override;
    void activateFromSuspend() override;

    // The names a settings document lists: plain names, and "prefix=first::last" ranges expanded.
    static std::set<std::string> settingsNames(const pugi::xml_node& root);

    bool isFirstRun() const { return firstRun_; }
    bool isReady() const { return readySent_; }
    int pauseCounter() const { return pauseCounter_; }
    double lastRatio() const { return lastRatio_; }

private:
    void startLogo();
    void onLogoEnd();
    void loadStartUpFolders();
    void applyUpdateDescription();
    void loadSettings();
    void loadConfigs();
    void onConfigsLoaded();
    void onSoundsInitialized();
    void progress(double ratio);
    void maybeReady();
    void openFirstScreen();

    platform::AudioBackend* audio_;
    std::shared_ptr<KivLogo> logo_;
    bool initialized_ = false;
    bool firstRun_ = true;
    bool logoEnded_ = false;
    bool soundsReady_ = false;
    bool readySent_ = false;
    int pauseCounter_ = 0;
    double lastRatio_ = 0.0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
