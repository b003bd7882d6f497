#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "engine/core/EngineContext.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/IPlatformerEngine.hpp"
#include "engine/engine/IWorldView.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/level/SwordConfig.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/rules/RuleSeams.hpp"
#include "platform/Event.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {
class ISoundClipChannel;
namespace platform {
class DelayedCall;
class DisplayObjectContainer;
class Juggler;
}  // namespace platform
}  // namespace quorvale

namespace quorvale::engine {

class LevelIssues;

class Collisions;
class CollisionsManager;
class ControllersManager;
class IGestureSource;
class GateRules;
class LifeRules;
class MonkRules;
class MovementsManager;
class PickUpRules;
class ShadowRules;
class SwitchRules;
class WeaponRules;
class Vevad;
class WorldModel;

// What one level's engine is given: its seams, the game configuration, the view to draw with and where
// the gestures come from.
struct EngineSetup {
    EngineContext context;
    // The game configuration document or its root (`levelObjects`, `swords`, `gestures`).
    pugi::xml_node gameConfig;
    // The weapon configuration of a key (nullptr for an unknown key); by default the configuration's
    // own `swords`.
    std::function<const SwordConfig*(const std::string&)> swordConfig;
    WorldViewFactory viewFactory;
    IGestureSource* gestures = nullptr;
    // How long the engine waits for the view's answers (the knocked, death and gate animations) and for
    // its ready report before it goes on without them.
    double viewAnswerTimeout = 5;
    double viewReadyTimeout = 10;
};

// Runs one location of one level: builds the world model, the collision utilities, the managers, the
// world view and the rules (engine/rules/, one concern each); steps the simulation on each render in
// a fixed order; waits on the view's animations for the rules; reports to its owner (the level
// controller) with EngineEvents, which the rules send through it.
//
// render() is a pure step on the seams it was given: with the null view, the scripted gestures, the
// seeded random source and a clock the caller advances, a level plays the same way every time, faster
// than real time. The engine's own timers and tweens (invulnerability, blinking, the walk into the
// gate, a door's opening) run on that clock and move only when its owner moves it: the game moves it
// one step's time between steps, so they stand still while the level is paused, a pause never ends an
// invulnerability, and a recorded run replays exactly however long its pauses were. The wait for the
// view's ready report alone runs on the context's wait clock, since no step comes before it.
class PlatformerEngine final : public IPlatformerEngine, public IEngineRules, private IViewWaits {
public:
    explicit PlatformerEngine(EngineSetup setup);
    ~PlatformerEngine() override;

    // Builds everything; the owner subscribes to "engine.ready" first (without crates it comes inside
    // this call). Returns false, with the faults in issues, when the location cannot be played; nothing
    // of it is kept and render does nothing.
    bool init(std::shared_ptr<platform::DisplayObjectContainer> container, const pugi::xml_node& physicsXML,
              LevelUserData& userData, LevelIssues* issues = nullptr) override;
    bool running() const { return state_ == State::Running; }

    unsigned getGemsNumber() const override;
    WeaponData weapon() const override;
    // Counted at the first read and kept: later kills do not change it.
    int numKillableMonsters() override;
    int numCollectableScrolls() const override;
    void runEngine() override {}
    // One tick; frameRateCoef in 1..2. Harmless before init and after destroy.
    void render(double frameRateCoef) override;
    void pause(bool state) override;
    void stop() override { stopMotion(); }
    void showReceivePoints(double value, const Vec2& position) override;
    void destroy() override;

    // Rules the owner calls.
    void applySword(const std::string& key, bool rageSword = false) override;
    void openGates() override;
    void removeMonk() override;
    void saveVevad() override;
    void timeIsOver() override;

    // The rule operations of the collision response and the controls.
    void vevadTakeScroll(const Vec2& position) override;
    void vevadTakeHourglass() override;
    void gemPickedUp() override;
    void vevadHitMonk(Monk& monk) override;
    void vevadHitSwitcher(const std::string& color) override;
    void vevadGetToFallDeathArea() override;
    void hitVevad(Monster& monster) override;
    void killMonster(const std::string& type, const Vec2& position) override;
    void updateWeapon() override;
    void vevadTakeCrate(Crate& crate) override;
    void vevadReachedExit(double gateX, double gateY) override;
    void putVevadToShadow(Shadow& shadow, bool hide = true) override;
    void darkBG(bool state) override;
    void sendShowFueStep(const std::string& fueId) override;
    void trackFueStep(int step, const std::string& name) override;
    void removeVevadFromLantern(Lantern* lanternAttached) override;
    void checkShadowTap(Shadow& shadow);
    // The shadow whose tap area holds a point of the level screen (converted to world units through the
    // container's offset and the screen scale), or nullptr.
    Shadow* didITouchAShadow(Vec2 tapPosition);

    // The command state.
    void stopMotion() override;
    void resetSideMotion() override;
    int keyPressed() const override { return keyPressed_; }
    void setKeyPressed(int key) { keyPressed_ = key; }
    bool upPressed() const { return upPressed_; }
    void setUpPressed(bool value) { upPressed_ = value; }
    bool downPressed() const override { return downPressed_; }
    void setDownPressed(bool value) override { downPressed_ = value; }
    const LevelUserData& userData() const override { return *userData_; }
    void makeAdditionalPlatformsCollisionCheck();

    WorldModel* model() { return model_.get(); }
    IWorldView* view() { return view_.get(); }
    Collisions* collisions() { return collisions_.get(); }
    const PlatfromerConstants& constants() const { return setup_.context.constants; }
    IRandom& random() { return *setup_.context.random; }
    void playSound(const std::string& name);
    // The fall margin: a ninja whose y passes it has fallen out of the level.
    int fallMargin() const { return fallMargin_; }

private:
    enum class State { Created, Running, Destroyed };

    void makeRules();
    void dropRules();
    // The waits on the view's answers, for the rules.
    void waitForView(ViewAnswer answer) override;
    void stopWaiting(ViewAnswer answer) override;
    void listenForViewAnswers();
    void answered(ViewAnswer answer);
    void viewNeverAnswered(ViewAnswer answer);
    // The clock of the wait for the view's ready report.
    platform::Juggler* waitClock() const;
    void readyWithoutView();

    EngineSetup setup_;
    State state_ = State::Created;
    std::map<std::string, SwordConfig> swords_;
    std::shared_ptr<platform::DisplayObjectContainer> container_;
    LevelUserData* userData_ = nullptr;
    std::unique_ptr<WorldModel> model_;
    std::unique_ptr<Collisions> collisions_;
    std::unique_ptr<CollisionsManager> collisionsManager_;
    std::unique_ptr<MovementsManager> movements_;
    std::unique_ptr<ControllersManager> controls_;
    std::unique_ptr<IWorldView> view_;
    Vevad* vevad_ = nullptr;
    int fallMargin_ = 0;

    int keyPressed_ = KEY_NONE;
    bool upPressed_ = false;
    bool downPressed_ = false;

    // What the rules work on, and the rules (made at init).
    RuleSeams seams_;
    std::unique_ptr<WeaponRules> weapons_;
    std::unique_ptr<PickUpRules> pickUps_;
    std::unique_ptr<LifeRules> lives_;
    std::unique_ptr<ShadowRules> shadows_;
    std::unique_ptr<SwitchRules> switches_;
    std::unique_ptr<MonkRules> monks_;
    std::unique_ptr<GateRules> gate_;

    bool ready_ = false;
    std::shared_ptr<platform::DelayedCall> readyWatchdog_;
    // A wait is listened for from the start of the level and only answered while it runs, so that
    // neither a wait nor its watchdog allocates.
    struct ViewWait {
        const std::string* type;
        bool waiting = false;
        std::shared_ptr<platform::DelayedCall> watchdog;
    };
    static constexpr std::size_t kViewAnswers = 3;
    std::array<ViewWait, kViewAnswers> waits_;
    std::optional<int> numKillableMonsters_;
    static constexpr std::size_t kClockRoom = 16;
};

}  // namespace quorvale::engine
