// The level controller against a scripted engine on the manual clock: what it gives the engine, how the
// countdown, the HUD, the sounds and its own events follow the engine's reports, pausing, reviving and
// destroying.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "app/api/IConfigsManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "engine/core/PlatfromerConstants.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/EngineEventPositions.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/IPlatformerEngine.hpp"
#include "engine/level/LevelConfig.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "play/PlayFakes.hpp"
#include "play/game/VevadGame.hpp"
#include "play/game/VevadGameEventData.hpp"
#include "play/hud/GemsUI.hpp"
#include "play/hud/TimeUI.hpp"
#include "play/hud/TopUI.hpp"
#include "play/stats/LevelFailType.hpp"
#include "play/stats/LevelStatisticCollector.hpp"
#include "progress/rage/RageItem.hpp"
#include "support/NullServices.hpp"

namespace quorvale {
namespace {

using engine::EngineEvents;
using engine::VevadGameEvent;
using testing::RecordingSounds;
using testing::ScriptedEngine;

// Keeps the last call alone. A discount of 0 is also the starting value, so a test of its removal
// must first see it set.
class RecordingStore final : public testing::NullStore {
public:
    void setDiscountTo(double rate, const std::vector<std::string>& keys) override {
        discount = rate;
        discountedKeys = keys;
    }
    double discount = 0;
    std::vector<std::string> discountedKeys;
};

// The controller asks for the weapon keys to know what a discount applies to; no weapon has a
// configuration here.
class TwoWeapons final : public IConfigsManager {
public:
    void deserializeSwords(const pugi::xml_node&) override {}
    const engine::SwordConfig* getSwordConfig(const std::string&) const override { return nullptr; }
    std::vector<std::string> getSwordKeys() const override { return {"sword_hit_club", "sword_hit_knife"}; }
    void deserializeFBConfig(const pugi::xml_node&) override {}
    const FBConfig* facebookConfig() const override { return nullptr; }
};

// The active powers are whatever the test puts in the list.
class ListedRages final : public IRageManager {
public:
    void add(const std::string& baseKey, int value) {
        RageConfig config;
        // The key joins the base and the value, so rage-increase-time with 30 becomes
        // rage-increase-time-30.
        config.key = baseKey + "-" + std::to_string(value);
        config.baseKey = baseKey;
        config.value = value;
        active.push_back(std::make_shared<RageItem>(config));
    }
    void initialize() override {}
    // Gives the same list as activeRages(), so a power added by a test counts as both known and
    // active.
    const std::vector<std::shared_ptr<RageItem>>& rages() const override { return active; }
    void deserialize(const pugi::xml_node&, const void*) override {}
    // The lookups answer as if nothing were known, which leaves the active list as the one source
    // of powers.
    std::shared_ptr<RageItem> getRageByKey(const std::string&) const override { return nullptr; }
    bool isRage(const std::string&) const override { return false; }
    int rageLevelFor(const std::string&) const override { return -1; }
    void reset() override {}
    void unlockNewRagePower() override {}
    std::optional<std::string> getRageKeyByRageLevel(int) const override { return std::nullopt; }
    int unlockedRagePowers() const override { return 0; }
    int maxNumRageMechanics() const override { return 0; }
    int totalRagePowers() const override { return 0; }
    std::vector<std::shared_ptr<RageItem>> activeRages() const override { return active; }
    std::vector<std::shared_ptr<RageItem>> active;
};

// Builds a level from two small documents, one for the location and one for the settings. An empty
// camera text leaves both camera attributes out, which the refusal test uses. The documents end
// with this function, so the level must have taken what it needs by then.
std::shared_ptr<engine::LevelConfig> levelOf(int seconds,
                                             const std::string& camera = R"(cameraW="640" cameraH="360")") {
    pugi::xml_document file;
    std::string text = R"(<level startLocationId="main"><location id="main"><physics width="1200" height="480" )" +
                       camera + R"(/></location></level>)";
    EXPECT_TRUE(file.load_string(text.c_str()));
    pugi::xml_document settings;
    // The scores are chosen to be told apart in a sum: a scroll gives 250, a monster of type 2
    // gives 150, and other monster types have no entry.
    std::string settingsText = R"(<settings time=")" + std::to_string(seconds) +
                               R"("><scores><gem score="100"/><scroll score="250"/><time score="10"/>)"
                               R"(<monsters><monster type="2" score="150"/></monsters></scores>)"
                               R"(<stars><star score="100"/></stars></settings>)";
    EXPECT_TRUE(settings.load_string(settingsText.c_str()));
    auto level = std::make_shared<engine::LevelConfig>("007", "floor1");
    level->globalIndex = 6;
    level->deserializeLocations(file.child("level"), 1);
    engine::SeededRandom random(1);
    level->deserializeSettings(settings.child("settings"), random);
    return level;
}

// A test starts the controller with services(), speaks for the engine through send(), and moves
// time with the runtime. What the controller reports back lands in the event list and in the
// failed, closed and completed fields.
struct LevelController : ::testing::Test {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(5000);
    platform::Runtime runtime{clock};
    RecordingSounds sounds;
    RecordingStore store;
    TwoWeapons weapons;
    ListedRages rages;
    engine::SeededRandom random{7};
    // The controller owns the engine, so this pointer dangles once the game is destroyed and is
    // replaced by the next start.
    ScriptedEngine* engine = nullptr;
    // Kept in the fixture and not in the engine, so it can be read after the engine is gone.
    int engineDestroys = 0;
    std::shared_ptr<VevadGame> game;
    std::vector<std::string> events;
    std::optional<GameFailData> failed;
    // Like the other results it keeps its last value until a test resets it, so a second check
    // needs a reset in between.
    std::optional<GameCloseData> closed;
    std::shared_ptr<LevelStatisticCollector> completed;

    // With readyInInit false the engine stays silent until a test sends READY; with refuse true it
    // turns the level down.
    VevadGameServices services(bool readyInInit = true, bool refuse = false) {
        VevadGameServices s;
        s.runtime = &runtime;
        s.sound = &sounds;
        s.store = &store;
        s.configs = &weapons;
        s.rage = &rages;
        s.random = &random;
        // Against the default camera of 640 by 360 both ratios are 2, which is the screen scale
        // the tests expect.
        s.stageWidth = 1280;
        s.stageHeight = 720;
        s.assetScale = 1;
        // Runs when the controller makes its engine during initialize, so the engine pointer is
        // not set before that. The two flags are copied because the lambda outlives this call.
        s.makeEngine = [this, readyInInit, refuse](const engine::PlatfromerConstants&,
                                                   std::shared_ptr<platform::Sprite>,
                                                   std::shared_ptr<platform::DisplayObject>) {
            auto scripted = std::make_unique<ScriptedEngine>();
            scripted->readyInInit = readyInInit;
            scripted->refuse = refuse;
            scripted->destroys = &engineDestroys;
            engine = scripted.get();
            LevelEngine level;
            level.engine = std::move(scripted);
            return level;
        };
        return s;
    }

    // Does not destroy an earlier game; a test that starts twice and wants the first one torn down
    // must do that itself.
    bool start(std::shared_ptr<engine::LevelConfig> level, VevadGameServices s) {
        game = VevadGame::create(std::move(s));
        for (const std::string* type :
             {&VevadGameEvent::VIEW_IS_READY_TO_PLAY, &VevadGameEvent::OPEN_IN_GAME_STORE, &VevadGameEvent::PRESS_PAUSE,
              &VevadGameEvent::FAIL, &VevadGameEvent::COMPLETE}) {
            // The listeners are added before initialize because an engine that is ready in its
            // init reports it during that call. dataAs gives null for other data, so an event
            // fills just the field of its own type.
            game->addEventListener(*type, this, [this](platform::Event& e) {
                events.push_back(e.type());
                if (auto* f = e.dataAs<GameFailData>()) failed = *f;
                if (auto* c = e.dataAs<GameCloseData>()) closed = *c;
                if (auto* c = e.dataAs<GameCompleteData>()) completed = c->statistics;
            });
        }
        std::string error;
        bool ok = game->initialize(nullptr, std::move(level), error);
        lastError = error;
        return ok;
    }
    // A failed ASSERT leaves this helper but not the test that called it.
    void play(int seconds = 60) {
        ASSERT_TRUE(start(levelOf(seconds), services())) << lastError;
        game->runGame();
        ASSERT_EQ(game->state(), VevadGame::State::Playing);
    }
    // The listeners run inside this call, so the outcome of a report can be checked on the next
    // line.
    void send(const std::string& type, std::any data = {}) { engine->dispatchEventWith(type, false, std::move(data)); }
    std::string clockText() const { return game->hud()->time()->text(); }

    void TearDown() override {
        // Some tests have destroyed the game already, so destroy() has to bear a second call.
        if (game) game->destroy();
    }
    std::string lastError;
};

TEST_F(LevelController, RefusesLevelsWithoutTimeOrCameraAndEnginesThatRefuse) {
    struct Case {
        const char* what;
        std::shared_ptr<engine::LevelConfig> level;
        bool engineRefuses;
        const char* mentions;
    };
    // Minus five is refused, whereas minus one stands for a level without countdown and is
    // accepted in a later test. A camera of zero width counts as no camera, as it could not give a
    // scale.
    for (const Case& c :
         {Case{"no time", levelOf(0), false, "time limit"}, Case{"negative time", levelOf(-5), false, "time limit"},
          Case{"no camera", levelOf(60, ""), false, "camera"},
          Case{"zero camera", levelOf(60, R"(cameraW="0" cameraH="360")"), false, "camera"},
          Case{"engine refuses", levelOf(60), true, "refused"}}) {
        // The list is shared by the cases, so it is emptied to show that the refused level itself
        // reported nothing.
        events.clear();
        EXPECT_FALSE(start(c.level, services(true, c.engineRefuses))) << c.what;
        EXPECT_NE(lastError.find(c.mentions), std::string::npos) << c.what << ": " << lastError;
        EXPECT_TRUE(events.empty()) << c.what;
        // A refusal must leave nothing half built: no engine and no children, even when the engine
        // was made and then said no.
        EXPECT_EQ(game->engine(), nullptr) << c.what;
        EXPECT_EQ(game->numChildren(), 0) << c.what;
    }
}

TEST_F(LevelController, FillsTheRecordFromTheLevelAndTheActivePowers) {
    rages.add("rage-increase-time", 30);
    rages.add("rage-survive-hit", 2);
    rages.add("rage-specific-weapon", 2);
    rages.add("rage-magnet-ability", 3);
    rages.add("rage-backpack", 1);
    rages.add("rage-monk-discount", 20);
    // A base key the controller does not know must not disturb the others.
    rages.add("rage-unknown", 5);
    play(120);
    const engine::LevelUserData& record = *engine->record;
    EXPECT_EQ(record.levelTime, 120);
    // The level's 120 s and the power's 30 s make 150, shown as 2:30, while levelTime keeps the
    // 120.
    EXPECT_EQ(record.time, 150);
    // Read as the engine was initialised, so the lives of the survive-hit power must be in the
    // record before that, not added later.
    EXPECT_EQ(engine->livesAtInit, 3);
    EXPECT_EQ(record.swordType, "sword_hit_sickle");
    EXPECT_DOUBLE_EQ(record.magnetic, 9);
    EXPECT_TRUE(record.backpack);
    EXPECT_FALSE(record.moveFaster);
    EXPECT_EQ(record.levelId, "007");
    EXPECT_EQ(record.globalLevelIndex, 6);
    EXPECT_EQ(clockText(), "2:30");
    // The power's value is a percentage and the store takes a rate, so 20 becomes 0.2, applied to
    // the two weapon keys.
    EXPECT_DOUBLE_EQ(store.discount, 0.2);
    EXPECT_EQ(store.discountedKeys.size(), 2u);
    // The screen scale fits the camera into the stage.
    EXPECT_DOUBLE_EQ(game->screenScale(), 2);
    // The store outlives the level, so the discount has to be taken back when the level ends.
    game->destroy();
    EXPECT_DOUBLE_EQ(store.discount, 0);
}

TEST_F(LevelController, ReadyArrivesOnceAndRunGameStartsTheLevel) {
    ASSERT_TRUE(start(levelOf(60), services(false)));
    EXPECT_EQ(game->state(), VevadGame::State::Building);
    game->runGame();  // too early: ignored
    EXPECT_EQ(game->state(), VevadGame::State::Building);
    send(EngineEvents::READY);
    // A second report must not raise the ready event again.
    send(EngineEvents::READY);
    EXPECT_EQ(events, std::vector<std::string>{VevadGameEvent::VIEW_IS_READY_TO_PLAY});
    game->runGame();
    EXPECT_EQ(engine->runs, 1);
    EXPECT_EQ(sounds.count("inGameMusicBasic"), 1);
    EXPECT_EQ(game->hud()->gems()->total(), 2);
    // The step is 16 ms, so 160 ms make ten steps, with one render for each.
    runtime.advance(160);
    EXPECT_EQ(engine->renders, 10);
    EXPECT_EQ(game->ticks(), 10);
}

TEST_F(LevelController, GemsOpenTheGateOnceAndALevelWithoutGemsOpensAtOnce) {
    play();
    send(EngineEvents::GEM_COLLECTED);
    // One gem of two leaves the gate shut; the second opens it.
    EXPECT_EQ(engine->gatesOpened, 0);
    EXPECT_EQ(game->hud()->gems()->text(), "1/2");
    send(EngineEvents::GEM_COLLECTED);
    send(EngineEvents::GEM_COLLECTED);  // no longer listened to
    EXPECT_EQ(engine->gatesOpened, 1);
    EXPECT_EQ(sounds.count("gotAllGemsSound"), 1);
    EXPECT_EQ(sounds.count("doorUnlockedSound"), 1);
    // The third report changes neither the gate nor the statistics.
    EXPECT_EQ(game->statistics()->count("gem"), 2);

    game->destroy();
    ASSERT_TRUE(start(levelOf(60), [this] {
        auto s = services();
        // The first maker is copied out before the field is overwritten, so the new one can call
        // it.
        auto make = s.makeEngine;
        s.makeEngine = [this, make](auto constants, auto layer, auto screen) {
            LevelEngine level = make(constants, layer, screen);
            // Set between the making of the engine and the controller's use of it: earlier there
            // is no engine to set, and later the controller may have read the two gems already.
            engine->gems = 0;
            return level;
        };
        return s;
    }()));
    game->runGame();
    // The engine is new and its counter began at zero, so the one opening belongs to this level.
    EXPECT_EQ(engine->gatesOpened, 1);
    EXPECT_EQ(game->hud()->gems()->text(), "0/0");
}

TEST_F(LevelController, ATimeOutFailsWhenTheClockShowsZeroAfterTenWarnings) {
    // Of twelve seconds the first two reports, with 11 and 10 left, are silent. The warnings go
    // from 9 left down to 0: nine of them by 11.1 s, and the tenth together with the failure.
    play(12);
    // The reports follow whole seconds of running time, which the 16 ms steps pass just after them.
    runtime.advance(11'100);
    EXPECT_EQ(sounds.count("timeLow"), 9);
    EXPECT_FALSE(failed);
    runtime.advance(1'000);
    EXPECT_EQ(sounds.count("timeLow"), 10);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::TIME_IS_OVER);
    // Minus one stands for a failure without a monster.
    EXPECT_EQ(failed->monsterType, -1);
    EXPECT_EQ(clockText(), "0:00");
    EXPECT_EQ(engine->timeOuts, 1);
    EXPECT_EQ(sounds.played.back(), "lostLevel");
    // The count is compared with itself later, so the test does not depend on the exact step in
    // which time ran out.
    int renders = engine->renders;
    runtime.advance(1'000);
    EXPECT_EQ(engine->renders, renders) << "the tick stops with the failure";
    EXPECT_EQ(std::count(events.begin(), events.end(), VevadGameEvent::FAIL), 1);
}

TEST_F(LevelController, AReviveGivesThirtySecondsAndAMidSecondZeroStillFailsOnce) {
    play(60);
    // The odd 0.7 s puts the revive between two whole-second reports, where a countdown that lives
    // on reports could lose or gain a second.
    runtime.advance(55'700);  // 4.3 s left
    send(EngineEvents::VEVAD_DYING);
    send(EngineEvents::VEVAD_DEAD, engine::VevadDeadData{engine::VevadDeadData::KILLED_BY_MONSTER, "3"});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::KILLED_BY_MONSTER);
    EXPECT_EQ(failed->monsterType, 3);
    // Cleared so that the next check sees a new failure and not this one.
    failed.reset();
    game->saveVevad();
    EXPECT_EQ(engine->revives, 1);
    // The revive time replaces the 4 s that were left and is not added to them.
    EXPECT_EQ(game->remainingTime(), 30);
    EXPECT_EQ(clockText(), "0:30");
    EXPECT_FALSE(game->hud()->locked());
    // 30 s from 55.7 s of running time: the whole-second reports come at x.0 s, zero at x.7 s.
    runtime.advance(29'000);
    EXPECT_FALSE(failed);
    // The clock stood at 55.7 s at the revive and at 84.7 s after the last check, so this second
    // carries it to 85.7 s, when the 30 s are used up.
    runtime.advance(1'000);
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::TIME_IS_OVER);
    // One is the death by the monster and the other the time-out.
    EXPECT_EQ(std::count(events.begin(), events.end(), VevadGameEvent::FAIL), 2);
    // A revive after the time-out gives the revive time again.
    game->saveVevad();
    EXPECT_EQ(game->remainingTime(), 30);
}

TEST_F(LevelController, AStoppedCountdownStaysStoppedThroughAPause) {
    play(60);
    runtime.advance(2'000);
    // Starting into the gate settles the score with 60 - 2 = 58 s left, so from here the countdown
    // must not move.
    send(EngineEvents::STARTED_EXIT);
    EXPECT_TRUE(game->hud()->locked());
    ASSERT_TRUE(game->statistics()->summarized());
    EXPECT_EQ(game->statistics()->timeLeft(), 58);
    // The back key still asks for the pause menu; pausing and continuing must not restart the clock.
    runtime.pressBackKey();
    EXPECT_TRUE(closed);
    // The key was taken by the game; otherwise it would have asked the runtime to exit.
    EXPECT_FALSE(runtime.exitRequested());
    game->setPause(true);
    game->setPause(false);
    // Longer than the 58 s left, so a clock set going again by the pause would have failed the
    // level by now.
    runtime.advance(70'000);
    EXPECT_FALSE(failed) << "time ran out after the score was settled";
    EXPECT_EQ(game->remainingTime(), 58);
    send(EngineEvents::REACHED_EXIT);
    ASSERT_TRUE(completed);
    // The event hands over the very collector of the game and not a copy.
    EXPECT_EQ(completed, game->statistics());
    EXPECT_EQ(sounds.played.back(), "wonLevel");
    EXPECT_EQ(game->state(), VevadGame::State::Completed);
}

TEST_F(LevelController, ALevelWithoutCountdownNeverRunsOutAndShowsNoClock) {
    // The extra time of the power must not turn a level without countdown into one with 30 s,
    // which is why time stays 0 below.
    rages.add("rage-increase-time", 30);
    play(-1);
    EXPECT_FALSE(game->hud()->time()->visible());
    EXPECT_EQ(game->userData().time, 0);
    EXPECT_EQ(game->userData().levelTime, -1);
    runtime.advance(600'000);
    EXPECT_FALSE(failed);
    EXPECT_EQ(sounds.count("timeLow"), 0);
    // 600,000 ms in steps of 16 ms make 37,500 renders, so the level runs at its full rate without
    // a countdown.
    EXPECT_EQ(engine->renders, 600'000 / 16);
    EXPECT_EQ(game->elapsedTime(), 600) << "the time played";
    EXPECT_EQ(game->remainingTime(), 0);
    // The hourglass is still recorded as 10,000 ms earned, but it must not start a clock or show
    // one.
    send(EngineEvents::HOURGLASS_COLLECTED);
    EXPECT_DOUBLE_EQ(game->userData().earnedTime, 10000);
    EXPECT_FALSE(game->hud()->time()->visible());

    // Pausing, the pause menu on suspension, a death and a revive work as in any level.
    game->setPause(true);
    int renders = engine->renders;
    runtime.advance(5'000);
    EXPECT_EQ(engine->renders, renders);
    // Played time is counted even without a countdown, and it stands still during a pause as well.
    EXPECT_EQ(game->elapsedTime(), 600);
    game->setPause(false);
    game->deactivate();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->deactivated);
    send(EngineEvents::VEVAD_DYING);
    send(EngineEvents::VEVAD_DEAD, engine::VevadDeadData{engine::VevadDeadData::KILLED_BY_FALLING, ""});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::KILLED_BY_FALLING);
    // Cleared so that the check after the revive speaks of the following minute.
    failed.reset();
    game->saveVevad();
    EXPECT_EQ(game->state(), VevadGame::State::Playing);
    EXPECT_EQ(game->remainingTime(), 0) << "a revive gives no countdown";
    runtime.advance(60'000);
    EXPECT_FALSE(failed);

    // The gate ends it, with no seconds left to score.
    send(EngineEvents::SCROLL_COLLECTED, engine::PositionData{{10, 20}});
    send(EngineEvents::STARTED_EXIT);
    EXPECT_EQ(game->statistics()->timeLeft(), 0);
    // The 250 is the scroll alone; the time score adds nothing with no seconds left.
    EXPECT_EQ(game->statistics()->totalScore(), 250);
    send(EngineEvents::REACHED_EXIT);
    EXPECT_TRUE(completed);
    EXPECT_FALSE(failed);
}

TEST_F(LevelController, PausedTimeNeverReachesTheCountdown) {
    play(60);
    runtime.advance(10'000);
    game->setPause(true);
    EXPECT_TRUE(engine->pausedNow);
    EXPECT_EQ(sounds.pauses, 1);
    int renders = engine->renders;
    // If paused time reached the countdown, these 20 s would leave 30 and not 50.
    runtime.advance(20'000);
    EXPECT_EQ(engine->renders, renders);
    EXPECT_EQ(game->remainingTime(), 50);
    game->setPause(false);
    // The second after the pause takes one second off, with none of the paused time caught up.
    runtime.advance(1'000);
    EXPECT_EQ(game->remainingTime(), 49);
    EXPECT_EQ(sounds.resumes, 1);
    EXPECT_FALSE(engine->pausedNow);
    // Time away in suspension does not count either.
    clock->advance(60'000);
    // The manual clock was moved without the runtime, as happens to a suspended program. The gap
    // has to be dropped here, or the next advance would take the whole minute for playing time.
    game->activateFromSuspend();
    runtime.advance(16);
    EXPECT_EQ(game->remainingTime(), 49);
}

TEST_F(LevelController, APauseSetBeforeRunGameHoldsTheLevel) {
    ASSERT_TRUE(start(levelOf(60), services()));
    // Set while the level is ready but not running, so runGame() has to start it in the paused
    // state and take no step.
    game->setPause(true);
    game->runGame();
    runtime.advance(5'000);
    EXPECT_EQ(engine->renders, 0);
    EXPECT_EQ(game->remainingTime(), 60);
    EXPECT_TRUE(engine->pausedNow);
    game->setPause(false);
    runtime.advance(1'000);
    // The 5 s spent held are not charged; just the second after the release is.
    EXPECT_EQ(game->remainingTime(), 59);
}

TEST_F(LevelController, DeactivateAsksForThePauseMenuOnlyWhileTheClockRuns) {
    play(60);
    game->deactivate();
    ASSERT_TRUE(closed);
    EXPECT_TRUE(closed->deactivated);
    // Cleared so that a second request would show.
    closed.reset();
    game->setPause(true);
    game->deactivate();
    EXPECT_FALSE(closed);
    game->setPause(false);
    // The level is no longer paused here, so it is the stopped countdown that keeps the menu away.
    send(EngineEvents::STARTED_EXIT);
    game->deactivate();
    EXPECT_FALSE(closed) << "no pause menu during the walk into the gate";
}

TEST_F(LevelController, ReportsBecomeScoreSoundsAndHudUpdates) {
    // A sound that is not loaded still has its requests counted, which the weapon check below
    // relies on.
    sounds.missing.insert("intenseMusicWhenHoldingSword");
    play(60);
    send(EngineEvents::SCROLL_COLLECTED, engine::PositionData{{10, 20}});
    send(EngineEvents::MONSTER_KILLED, engine::MonsterKilledData{"2", {0, 0}});
    send(EngineEvents::MONSTER_KILLED, engine::MonsterKilledData{"5", {0, 0}});
    // The engine is told the points of each report in turn. Monster type 5 has no entry in the
    // settings, so it gets 0 but is reported all the same.
    EXPECT_EQ(engine->points, (std::vector<double>{250, 150, 0}));
    EXPECT_EQ(game->score(), 400);
    // A death plays one of three sounds picked at random, so the sum is checked and not a single
    // name.
    int deaths = sounds.count("monsterDeath1") + sounds.count("monsterDeath2") + sounds.count("monsterDeath3");
    EXPECT_EQ(deaths, 2);

    send(EngineEvents::HOURGLASS_COLLECTED);
    // The hourglass adds 10 s to the untouched 60. The record keeps the same gain in milliseconds.
    EXPECT_EQ(game->remainingTime(), 70);
    EXPECT_EQ(clockText(), "1:10");
    EXPECT_DOUBLE_EQ(game->userData().earnedTime, 10000);

    engine->weaponInHand = {3, "sword_hit_club"};
    send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{3, "sword_hit_club"});
    // The same weapon with one use less; the music is asked for again because it is not sounding
    // yet.
    send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{2, "sword_hit_club"});
    EXPECT_EQ(sounds.count("gotSwordSound"), 2);
    EXPECT_EQ(sounds.count("intenseMusicWhenHoldingSword"), 2)
        << "the sound was not loaded: the next report tries again";
    engine->weaponInHand = {};
    send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{0, ""});

    send(EngineEvents::SHOW_MONK_STORE);
    EXPECT_EQ(events.back(), VevadGameEvent::OPEN_IN_GAME_STORE);
    // After the store opens, the owner of the game gives the bought weapon and sends the monk away
    // through these two calls, and both must reach the engine.
    game->applySword("sword_hit_knife");
    game->removeMonk();
    EXPECT_EQ(engine->swords, std::vector<std::string>{"sword_hit_knife"});
    EXPECT_EQ(engine->monksRemoved, 1);
}

TEST_F(LevelController, LosingTheWeaponBringsTheBasicMusicBackAlsoWhenTheIntenseTrackNeverLoaded) {
    const std::string basic = "inGameMusicBasic", intense = "intenseMusicWhenHoldingSword";
    for (bool intenseLoaded : {true, false}) {
        SCOPED_TRACE(intenseLoaded ? "intense track loaded" : "intense track not loaded");
        // The second round needs the first game gone, or its listeners and sounds would mix with
        // the new one's.
        if (game) game->destroy();
        sounds.missing.clear();
        if (!intenseLoaded) sounds.missing.insert(intense);
        play(60);
        ASSERT_TRUE(sounds.isSounding(basic));
        engine->weaponInHand = {3, "sword_hit_club"};
        send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{3, "sword_hit_club"});
        // The basic track must stop even when nothing takes its place, so the later return of the
        // music can be told from music that simply went on.
        EXPECT_FALSE(sounds.isSounding(basic)) << "the basic music stops for the intense one, loaded or not";
        EXPECT_EQ(sounds.isSounding(intense), intenseLoaded);
        engine->weaponInHand = {};
        send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{0, ""});
        EXPECT_TRUE(sounds.isSounding(basic));
        EXPECT_FALSE(sounds.isSounding(intense));
        // The next weapon brings the intense music back: the lost one let its channel go.
        int intensePlays = sounds.count(intense);
        // The engine's weapon in hand is still empty here, so the music has to follow the weapon
        // named in the report.
        send(EngineEvents::WEAPON_CHANGE, engine::WeaponData{2, "sword_hit_club"});
        // Compared with the count just before, because the recorder keeps the counts of both
        // rounds.
        EXPECT_EQ(sounds.count(intense), intensePlays + 1);
        EXPECT_EQ(sounds.isSounding(intense), intenseLoaded);
    }
}

TEST_F(LevelController, AFallFailsWithoutLockingAndDestroyReleasesEverything) {
    play(60);
    send(EngineEvents::VEVAD_DEAD, engine::VevadDeadData{engine::VevadDeadData::KILLED_BY_FALLING, ""});
    ASSERT_TRUE(failed);
    EXPECT_EQ(failed->type, LevelFailType::KILLED_BY_FALLING);
    // The fall is sent without a dying report before it, and the failure by itself must not lock
    // the display.
    EXPECT_FALSE(game->hud()->locked());
    game->destroy();
    // Counted in the fixture, since the engine may no longer be touched.
    EXPECT_EQ(engineDestroys, 1);
    EXPECT_EQ(game->state(), VevadGame::State::Destroyed);
    EXPECT_EQ(game->numChildren(), 0);
    EXPECT_EQ(game->engine(), nullptr);
    // The music is the last sound stopped, so none of the level's sounds plays on after it.
    EXPECT_EQ(sounds.stopped.back(), "inGameMusicBasic");
    // The back key and the clock reach nothing any more.
    closed.reset();
    runtime.pressBackKey();
    EXPECT_FALSE(closed);
    // Nothing is checked after this: a step that still reached the destroyed game would show
    // itself by breaking the test.
    runtime.advance(1'000);
}

}  // namespace
}  // namespace quorvale
