#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/headless/RunFile.hpp"
#include "play/game/VevadGame.hpp"

namespace quorvale {

class IAnalyticsObject;
class LevelStatisticCollector;
struct GameFailData;
struct PurchaseCompleteData;

namespace platform {
class DisplayObjectContainer;
}

// Developer options of the level runs, never shown to players: record the gestures of every play to
// a file, play a recorded run instead of the player's touches, and the engine's random seed (0: a new
// one per play).
struct PlayOptions {
    std::string recordRunTo;
    std::optional<engine::RunFile> replay;
    std::uint64_t seed = 0;
};

// One play of one level, from the prepared level to its end: it makes the level controller, hands its
// events to the game flow, runs it, ends it and makes the level's reports (its start, its end, the
// in-level store's purchases).
class LevelSession {
public:
    // What the level controller asks of the game flow.
    struct Handlers {
        std::function<void(bool deactivated)> pauseAsked;
        std::function<void(const GameFailData* data)> lost;
        std::function<void(std::shared_ptr<LevelStatisticCollector> statistics)> won;
        std::function<void()> storeAsked;
        std::function<void()> viewReady;
    };

    LevelSession(int globalLevelIndex, std::string floorId, Handlers handlers);
    ~LevelSession();
    LevelSession(const LevelSession&) = delete;
    LevelSession& operator=(const LevelSession&) = delete;

    // The first-use step of a start or a completion of one of the first four levels.
    static void reportFirstUseStep(int globalIndex, bool completed);

    // Makes the hidden level controller of the prepared level as the bottom child of parent, reports
    // the level's start and takes away an earlier level's revive; then builds the level. False with
    // the reason when the level cannot be played.
    bool make(platform::DisplayObjectContainer& parent, const PlayOptions& options, const LevelEngineMaker& maker,
              std::string& error);
    // Shows the level and starts its clock (halted at once when paused); one more play since launch.
    void run(bool paused);
    void setPause(bool paused);
    // Ends the level: the controller is destroyed, taken off the stage and disposed of after this
    // loop turn, and the level's floor lets its assets go. Without it (the services going away) the
    // session only lets the controller go.
    void end();
    static void releaseFloorAssets(const std::string& floorId);

    // The level's end reports.
    void reportFail(int score, const std::string& failType, const std::string& monsterType);
    void reportCompletion(const LevelStatisticCollector* statistics);
    void reportQuit();
    // The revive bought on the level-failed screen: the same level goes on as a new play.
    void revive();
    void stopListening();

    // The in-level store: a purchase at the store's price (none when it did not go through), then,
    // once the store is closed, the weapon given and the purchase's reports.
    std::optional<PurchaseCompleteData> buyWeapon(const std::string& key, std::int32_t price,
                                                  const std::shared_ptr<IAnalyticsObject>& analytics);
    void reportStoreClosed();
    void giveWeapon(const std::string& key, const PurchaseCompleteData& purchase);

    const std::shared_ptr<VevadGame>& game() const { return game_; }
    int globalLevelIndex() const { return globalLevelIndex_; }

private:
    VevadGameServices gameServices(const PlayOptions& options, const LevelEngineMaker& maker,
                                   const engine::LevelConfig& level) const;
    void listen();
    void reportStart(const engine::LevelConfig& level);
    // The bought weapon's story, when the player is logged in with the publishing permission.
    void postWeaponStory(const std::string& key);

    int globalLevelIndex_;
    std::string floorId_;
    Handlers handlers_;
    std::shared_ptr<VevadGame> game_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quorvale
