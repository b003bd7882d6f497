#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/level/LevelUserData.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class CountdownTickTimer;
class IConfigsManager;
class IDeviceUtils;
class IKivAssetManager;
class IRageManager;
class ISoundClipChannel;
class ISoundManager;
class IStore;
class LevelStatisticCollector;
class TickTimer;
class TopUI;

namespace engine {
class IPlatformerEngine;
class IRandom;
class LevelConfig;
class LevelLocationConfig;
struct PlatfromerConstants;
struct WeaponData;
}  // namespace engine
namespace platform {
class Event;
class Runtime;
class Timer;
}  // namespace platform

// One level's engine and what it runs on: the random source and the gesture source it was built with
// (kept alive as long as the engine), and an optional hook called before every step with the step's
// number (a recorded run delivers its gestures there).
struct LevelEngine {
    std::shared_ptr<void> keepAlive;
    std::function<void(long tick)> beforeRender;
    // Called once when the level ends (complete, fail or destroy) with the outcome's name.
    std::function<void(const std::string& outcome)> finished;
    std::unique_ptr<engine::IPlatformerEngine> engine;
};

// Makes the engine of a level for the engine layer, with the constants the controller worked out
// (the screen scale among them).
// The engine draws in layer; the player's touches are taken on screen, the level screen.
using LevelEngineMaker =
    std::function<LevelEngine(const engine::PlatfromerConstants& constants, std::shared_ptr<platform::Sprite> layer,
                              std::shared_ptr<platform::DisplayObject> screen)>;

// What the level controller works with. Everything but the runtime and the engine maker may be
// missing (tests): then nothing is played, discounted, sampled or scored against the inventory.
struct VevadGameServices {
    platform::Runtime* runtime = nullptr;
    LevelEngineMaker makeEngine;
    ISoundManager* sound = nullptr;
    IRageManager* rage = nullptr;
    IStore* store = nullptr;
    IConfigsManager* configs = nullptr;
    IDeviceUtils* device = nullptr;
    // Picks the monster death sound; without one the first is played.
    engine::IRandom* random = nullptr;
    // The statistics of a level attempt (by default a plain collector of the level).
    std::function<std::shared_ptr<LevelStatisticCollector>(std::shared_ptr<const engine::LevelConfig>)> makeStatistics;
    // The HUD of the level (by default the game's own).
    std::function<std::shared_ptr<TopUI>()> makeHud;
    // Frame-rate samples and the level's three times (elapsed, remaining, for the level) for the
    // level summary.
    std::function<void(double)> addFPS;
    std::function<void(int elapsed, int remaining, int forLevel)> levelTimes;
    double stageWidth = 1280;
    double stageHeight = 720;
    double assetScale = 2;
};

// Runs one level: fills the player record from the level and the active rage powers, builds the
// engine in the engine layer and the HUD above it, owns the 16 ms tick, the level countdown, the
// statistics and the level music, and turns the engine's reports into HUD updates, sounds and its own
// events ("ninjagameevent.*") for the game flow.
class VevadGame : public platform::Sprite {
public:
    static constexpr int TICK_MS = 16;
    static constexpr int FIRST_WARNING_SECONDS = 10;

    enum class State { Created, Building, Ready, Playing, Exiting, Dying, Failed, Completed, Destroyed };

    static std::shared_ptr<VevadGame> create(VevadGameServices services);
    ~VevadGame() override;

    // Builds the layers, the screen scale, the player record and the engine. False, with the reason,
    // when the level cannot be played (no time limit: 0 or missing, no camera, a location the engine
    // refuses; -1 is a level without countdown, no time-out and no clock in the HUD):
    // nothing is kept and no event follows.
    bool initialize(IKivAssetManager* assets, std::shared_ptr<engine::LevelConfig> levelConfig, std::string& error);
    void runGame();
    void applySword(const std::string& key);
    void removeMonk();
    void saveVevad();
    void deactivate();
    void activateFromSuspend();
    void setPause(bool value);
    void destroy();

    const std::shared_ptr<engine::LevelConfig>& levelConfig() const { return levelConfig_; }
    const engine::LevelUserData& userData() const { return userData_; }
    int elapsedTime() const;
    int remainingTime() const;
    // The seconds the level clock has run down so far, with their fraction: its starting time, with the
    // rage power's seconds, the hourglasses' and a revive's, less the time left.
    double timeSpent() const;
    int score() const;
    State state() const { return state_; }
    bool paused() const { return paused_; }
    double screenScale() const { return screenScale_; }
    // The number of engine steps so far.
    long ticks() const { return ticks_; }
    engine::IPlatformerEngine* engine() { return engine_.engine.get(); }
    TopUI* hud() { return hud_.get(); }
    const std::shared_ptr<LevelStatisticCollector>& statistics() const { return statistics_; }

private:
    explicit VevadGame(VevadGameServices services);

    void listenToEngine();
    void onTick();
    void startLevelClock();
    void countdownReport();
    void onCountdownComplete();
    void onEngineEvent(platform::Event& event);
    void onGemCollected();
    void onWeaponChange(const engine::WeaponData& weapon);
    void startIntenseMusic();
    void stopIntenseMusic();
    void playBasicMusic();
    void complete();
    void fail(const std::string& type, int monsterType);
    void reportTimes();
    void stopMusic();
    void stopLevelClock();
    void sendClose(bool deactivated);
    void takeTimeReference();
    void finishEngine(const std::string& outcome);
    std::vector<std::string> weaponKeys() const;

    VevadGameServices services_;
    State state_ = State::Created;
    IKivAssetManager* assets_ = nullptr;
    std::shared_ptr<engine::LevelConfig> levelConfig_;
    const engine::LevelLocationConfig* location_ = nullptr;
    std::shared_ptr<platform::Sprite> engineLayer_;
    std::shared_ptr<platform::Sprite> hudLayer_;
    engine::LevelUserData userData_;
    LevelEngine engine_;
    std::shared_ptr<TopUI> hud_;
    std::shared_ptr<LevelStatisticCollector> statistics_;
    std::unique_ptr<platform::Timer> tick_;
    // The level clock: the countdown, or in a level without one a plain timer of the time played.
    std::shared_ptr<TickTimer> levelClock_;
    std::shared_ptr<CountdownTickTimer> countdown_;
    bool failedThisUpdate_ = false;
    bool listeningToGems_ = false;
    bool keysListened_ = false;
    bool discounted_ = false;
    double screenScale_ = 1;
    double timeReference_ = 0;
    bool paused_ = false;
    int warningThreshold_ = FIRST_WARNING_SECONDS;
    long ticks_ = 0;
    std::shared_ptr<ISoundClipChannel> intenseChannel_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
