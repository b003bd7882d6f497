/*
 * Assembles the engine of one level with what it runs on: a clock, two random sources, a gesture
 * source and the view. These sit in a shared Kit that the returned LevelEngine keeps alive,
 * because the engine and the hooks hold plain pointers into it. beforeRender has to be called with
 * the step's number ahead of each step: it moves the clock, delivers a replay's gestures and sets
 * the number that later touches are stamped with. Gestures come either from a recorded run or from
 * the screen, and only those from the screen can be recorded; finished then writes them out.
 */
#include "play/game/LevelEngineFactory.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/controls/ScriptedGestureSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/headless/RunRecorder.hpp"
#include "platform/Files.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/Sprite.hpp"
#include "play/game/ToolkitGestureSource.hpp"
#include "view/ViewContext.hpp"
#include "view/WorldView.hpp"

namespace quorvale {

namespace {

// Hands a recorded run's points, which are in world units, to the controls in level-screen
// coordinates, the way the touches of a player arrive.
class WorldToScreenSink final : public engine::IGestureSink {
public:
    // The layer is held weakly, so the adapter does not keep it alive; once it is gone its offset
    // counts as 0.
    WorldToScreenSink(engine::IGestureSink& sink, std::weak_ptr<platform::Sprite> layer, double scale)
        : sink_(sink), layer_(std::move(layer)), scale_(scale) {}
    void onSwipe(const engine::SwipeInput& swipe) override { sink_.onSwipe(swipe); }
    void onPress(double x, double y) override {
        auto [sx, sy] = toScreen(x, y);
        sink_.onPress(sx, sy);
    }
    void onLift(double x, double y) override {
        auto [sx, sy] = toScreen(x, y);
        sink_.onLift(sx, sy);
    }

private:
    // Scales first, then adds the layer's position: with scale 2 and the layer at (10, 0), the
    // world point (100, 50) becomes (210, 100). The recorder's conversion in make does the
    // reverse, and the two have to stay in step.
    std::pair<double, double> toScreen(double x, double y) const {
        auto layer = layer_.lock();
        double ox = layer ? layer->x() : 0, oy = layer ? layer->y() : 0;
        return {x * scale_ + ox, y * scale_ + oy};
    }
    engine::IGestureSink& sink_;
    std::weak_ptr<platform::Sprite> layer_;
    double scale_;
};

// A recorded run played as the level's gestures.
class ReplayGestureSource final : public engine::IGestureSource {
public:
    ReplayGestureSource(std::weak_ptr<platform::Sprite> layer, double scale)
        : layer_(std::move(layer)), scale_(scale) {}
    void connect(engine::IGestureSink& sink, const pugi::xml_node& gestures) override {
        // The script sends through the adapter after this call has returned, so the adapter is a
        // member and not a local.
        adapter_ = std::make_unique<WorldToScreenSink>(sink, layer_, scale_);
        script.connect(*adapter_, gestures);
    }
    void applyScheme(const std::string& id) override { script.applyScheme(id); }
    void disconnect() override { script.disconnect(); }
    // Open to make, which builds the RunPlayer on it.
    engine::ScriptedGestureSource script;

private:
    std::weak_ptr<platform::Sprite> layer_;
    double scale_;
    std::unique_ptr<WorldToScreenSink> adapter_;
};

// Everything one level's engine runs on, kept alive with it.
struct Kit {
    platform::Juggler clock;
    engine::SeededRandom random;
    // The view has a source of its own, so that its draws do not shift the engine's sequence,
    // which a replay has to repeat.
    engine::SeededRandom viewRandom;
    std::unique_ptr<engine::IGestureSource> touches;
    // Wraps touches and is declared after it, so that it is destroyed first. Null unless a play
    // from the screen is being recorded.
    std::unique_ptr<engine::RunRecorder> recorder;
    std::unique_ptr<engine::RunPlayer> player;
    std::optional<engine::RunFile> replay;
    // The number of the next step: what a touch heard now is stamped with.
    long tick = 0;
};

}  // namespace

LevelEngineMaker LevelEngineFactory::maker(Options options) {
    // The closure owns its copy of the options, so it can make several levels; the managers inside
    // are plain pointers and have to outlive it.
    return [options = std::move(options)](const engine::PlatfromerConstants& constants,
                                          std::shared_ptr<platform::Sprite> layer,
                                          std::shared_ptr<platform::DisplayObject> screen) {
        return make(options, constants, std::move(layer), std::move(screen));
    };
}

LevelEngine LevelEngineFactory::make(const Options& options, const engine::PlatfromerConstants& constants,
                                     std::shared_ptr<platform::Sprite> layer,
                                     std::shared_ptr<platform::DisplayObject> screen) {
    LevelEngine level;
    const pugi::xml_document* gameConfig = options.assets ? options.assets->getConfigXML("gameConfig") : nullptr;
    if (gameConfig == nullptr) {
        Trace::warning("LevelEngineFactory: the game configuration is not loaded");
        // A LevelEngine without an engine is the sign of failure, which VevadGame::initialize
        // tests for.
        return level;
    }
    auto kit = std::make_shared<Kit>();
    kit->replay = options.replay;
    // A replay has to start from the seed of its recording, or the engine would draw other numbers
    // than in the recorded play.
    std::uint64_t seed = kit->replay ? kit->replay->seed : options.seed;
    kit->random.seed(seed);
    kit->viewRandom.seed(seed ^ 0x9e3779b97f4a7c15ULL);

    engine::IGestureSource* gestures = nullptr;
    if (kit->replay) {
        auto replay = std::make_unique<ReplayGestureSource>(layer, constants.SCREEN_SCALE_FACTOR);
        // Made while replay still points to the source. The move below hands over ownership
        // without moving the object, so the reference to its script stays valid.
        kit->player = std::make_unique<engine::RunPlayer>(*kit->replay, replay->script);
        kit->touches = std::move(replay);
        gestures = kit->touches.get();
    } else {
        kit->touches = std::make_unique<ToolkitGestureSource>(screen);
        gestures = kit->touches.get();
        if (!options.recordTo.empty()) {
            std::weak_ptr<platform::Sprite> weakLayer = layer;
            double scale = constants.SCREEN_SCALE_FACTOR;
            // A plain pointer, because the recorder lives inside the kit: a shared one would make
            // the kit own itself and never be freed.
            Kit* raw = kit.get();
            kit->recorder = std::make_unique<engine::RunRecorder>(
                *kit->touches, [raw] { return raw->tick; },
                [weakLayer, scale](double x, double y) {
                    // From the screen back to the world: with scale 2 and the layer at (10, 0),
                    // (210, 100) gives (100, 50). The recording therefore does not depend on the
                    // size of the screen it was made on.
                    auto owner = weakLayer.lock();
                    double ox = owner ? owner->x() : 0, oy = owner ? owner->y() : 0;
                    return engine::Vec2{(x - ox) / scale, (y - oy) / scale};
                });
            kit->recorder->run().level = options.levelName;
            kit->recorder->run().checksum = options.levelChecksum;
            kit->recorder->run().seed = seed;
            // The engine listens to the recorder, which stands between it and the touches.
            gestures = kit->recorder.get();
        }
    }

    view::ViewContext viewContext;
    viewContext.assets = options.assets;
    viewContext.flump = options.flump;
    viewContext.sound = options.sound;
    viewContext.clock = options.viewClock;
    viewContext.random = &kit->viewRandom;
    viewContext.constants = constants;
    viewContext.stageWidth = options.stageWidth;
    viewContext.stageHeight = options.stageHeight;

    engine::EngineSetup setup;
    setup.context.clock = &kit->clock;
    // The level waits for its view before any step moves the engine's clock.
    setup.context.waitClock = options.viewClock;
    setup.context.random = &kit->random;
    setup.context.sound = options.sound;
    setup.context.telemetry = options.telemetry;
    setup.context.constants = constants;
    setup.context.currentLevelPlay = options.currentLevelPlay;
    setup.gameConfig = *gameConfig;
    if (options.configs) {
        // Only the manager's pointer is captured, since options is a reference that need not last
        // as long as the engine.
        IConfigsManager* configs = options.configs;
        setup.swordConfig = [configs](const std::string& key) { return configs->getSwordConfig(key); };
    }
    setup.viewFactory = view::WorldView::factory(viewContext);
    setup.gestures = gestures;
    level.engine = std::make_unique<engine::PlatformerEngine>(std::move(setup));

    Kit* raw = kit.get();
    level.beforeRender = [raw](long tick) {
        // The engine's clock moves one step's time between steps, as in the simulator.
        if (tick > 0) raw->clock.advanceTime(VevadGame::TICK_MS / 1000.0);
        if (raw->player) raw->player->deliver(tick);
        // Touches that come after this step are heard before the next one.
        raw->tick = tick + 1;
    };
    if (kit->recorder) {
        std::string path = options.recordTo;
        level.finished = [raw, path](const std::string& outcome) {
            if (!raw->recorder) return;
            // tick is already the number of the next step, which equals the number of steps begun:
            // after step 9 it is 10.
            raw->recorder->run().ticks = raw->tick;
            std::string text = "# recorded in the game: " + outcome + "\n" + raw->recorder->run().text();
            if (platform::Files::writeAtomic(path, text)) {
                Trace::line("LevelEngineFactory: the play was recorded to " + path);
            } else {
                Trace::warning("LevelEngineFactory: the play could not be recorded to " + path);
            }
        };
    }
    level.keepAlive = kit;
    return level;
}

}  // namespace quorvale
