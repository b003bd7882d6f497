#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/headless/RunFile.hpp"
#include "play/game/VevadGame.hpp"

namespace quorvale {

class IConfigsManager;
class IKivFlumpAnimationMaster;
class IPlatformAnalyticsManager;

namespace platform {
class Juggler;
}

// Makes the engine of a level as the game plays it: the level view drawn with the game's assets, the
// player's touches on the level screen (or, for a replay, the gestures of a recorded run), the sound
// manager and telemetry, and a clock of the engine's own that moves 16 ms with every step, so that a
// level plays the same way in the game and in the simulator. The wait for the view's ready report runs
// on the display engine's animation clock instead, which moves while the level waits to start.
//
// Developer options, never shown to players: recordTo writes the gestures of each play to that file
// when the level ends; replay plays a recorded run instead of the touches.
class LevelEngineFactory {
public:
    struct Options {
        IKivAssetManager* assets = nullptr;
        IKivFlumpAnimationMaster* flump = nullptr;
        ISoundManager* sound = nullptr;
        IPlatformAnalyticsManager* telemetry = nullptr;
        IConfigsManager* configs = nullptr;
        // The display engine's animation clock, on which the view's clips and tweens run and the engine
        // waits for the view to be ready.
        platform::Juggler* viewClock = nullptr;
        double stageWidth = 1280;
        double stageHeight = 720;
        // The seed of the engine's random source; a replay takes its run's.
        std::uint64_t seed = 0;
        int currentLevelPlay = 0;
        std::string recordTo;
        // The recorded level's name and checksum (see RunFile).
        std::string levelName;
        std::uint64_t levelChecksum = 0;
        std::optional<engine::RunFile> replay;
    };

    static LevelEngineMaker maker(Options options);
    static LevelEngine make(const Options& options, const engine::PlatfromerConstants& constants,
                            std::shared_ptr<platform::Sprite> layer, std::shared_ptr<platform::DisplayObject> screen);
};

}  // namespace quorvale
