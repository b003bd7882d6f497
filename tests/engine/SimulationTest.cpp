// Whole levels played headless from their runs: the shipped test levels, replays that repeat exactly,
// runs that fail, and runs of levels that changed.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"

namespace {

using namespace engine_test;
namespace fs = std::filesystem;

const fs::path kLevels = fs::path(QUORVALE_BAKED_CONTENT) / "assets/levels";

// The whole file, or "" when it cannot be read.
std::string readFile(const std::filesystem::path& path) {
    return quorvale::platform::Files::read(path).value_or(std::string());
}

// Gives each test the shipped configuration, a way to read a level's run and a way to play it to
// its end.
struct Shipped : ::testing::Test {
    pugi::xml_document config;
    // The configuration file has to pass through inflateXml before it is parsed. The assertion
    // ends the test at once if that text is not valid XML.
    void SetUp() override {
        const std::string text = quorvale::TEAEncryption::inflateXml(
            readFile(fs::path(QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml"));
        ASSERT_TRUE(config.load_string(text.c_str()));
    }
    // If the file cannot be parsed, the test is marked as failed and an empty run is returned, so
    // the caller carries on without dereferencing an empty optional.
    RunFile runOf(const std::string& name) {
        std::string error;
        auto run = RunFile::parse(readFile(kLevels / (name + ".run")), error);
        EXPECT_TRUE(run) << error;
        return run ? *run : RunFile{};
    }
    // Plays a run; the ninja's position at every tick.
    std::vector<Vec2> play(const std::string& name, const RunFile& run, SimulationOutcome& outcome,
                           Simulation::Options options = {}) {
        // A new simulation for every call, so a replay starts without anything left from the one
        // before.
        Simulation simulation;
        std::string error;
        EXPECT_TRUE(simulation.load(config, readFile(kLevels / (name + ".xml")), run, error, options)) << error;
        std::vector<Vec2> positions;
        // Set after loading and before play(). It captures two locals by reference, which is fine
        // because play() returns before either goes out of scope.
        simulation.afterTick = [&](long) { positions.push_back(simulation.engine().model()->vevad()->position()); };
        outcome = simulation.play();
        return positions;
    }
};

TEST_F(Shipped, EveryTestLevelIsWonByItsRunAndAReplayRepeatsItExactly) {
    for (const char* name : {"floor1/test01", "floor1/test02", "floor1/test03"}) {
        SCOPED_TRACE(name);
        const RunFile run = runOf(name);
        SimulationOutcome first, second;
        const auto a = play(name, run, first);
        const auto b = play(name, run, second);
        EXPECT_TRUE(first.reachedGate()) << first.text();
        EXPECT_EQ(first.gems, first.gemsTotal);
        // Positions are compared with ==, without a tolerance, so any drift between the two
        // replays fails.
        EXPECT_EQ(a, b) << "the same positions at every tick";
        EXPECT_EQ(first.text(), second.text());
    }
}

TEST_F(Shipped, ARunThatStopsShortOrAViewThatNeverAnswersEndsAsItShould) {
    RunFile run = runOf("floor1/test01");
    RunFile shortRun = run;
    shortRun.events.resize(3);  // runs right past the ledge: the gate stays shut
    SimulationOutcome outcome;
    play("floor1/test01", shortRun, outcome);
    EXPECT_FALSE(outcome.reachedGate());
    // The gem picked up before the run stops still counts, although the gate is not reached.
    EXPECT_EQ(outcome.gems, 1);

    Simulation::Options silent;
    silent.view.answers = false;  // the walk into the gate is never answered: the watchdog ends it
    SimulationOutcome won;
    play("floor1/test01", run, won, silent);
    EXPECT_TRUE(won.reachedGate());

    Simulation::Options tight;
    // The same run that wins above is given a limit too short to finish, so the clock ends it.
    tight.timeLimit = 2;
    SimulationOutcome late;
    play("floor1/test01", run, late, tight);
    EXPECT_EQ(late.end, SimulationOutcome::End::TimeOver);
    EXPECT_EQ(late.timeLeft, 0);
}

TEST_F(Shipped, RunningIntoTheMonsterUnarmedCostsALife) {
    RunFile run = runOf("floor1/test02");
    // Jump over the crate: no weapon when the monster comes.
    run.events.push_back({28, RunEvent::Kind::Press, 0, 0, "", 0, "moved"});
    // Press, swipe and lift follow on ticks 28, 29 and 30, making one complete gesture added after
    // the recorded ones.
    run.events.push_back({29, RunEvent::Kind::Swipe, 0, 0, "top_right", 20, "moved"});
    run.events.push_back({30, RunEvent::Kind::Lift, 0, 0, "", 0, "moved"});
    SimulationOutcome dead;
    play("floor1/test02", run, dead);
    EXPECT_EQ(dead.end, SimulationOutcome::End::Died) << dead.text();
    EXPECT_EQ(dead.death, "killed_by_monster");

    Simulation::Options twoLives;
    twoLives.lives = 2;
    SimulationOutcome knocked;
    // The same run with one more life: the hit takes the count from 2 to 1 instead of ending the
    // level there, and 0 kills shows that the monster was not beaten.
    play("floor1/test02", run, knocked, twoLives);
    EXPECT_EQ(knocked.lives, 1) << knocked.text();
    EXPECT_EQ(knocked.kills, 0);
}

TEST_F(Shipped, RunningIntoThePitIsAFall) {
    RunFile run = runOf("floor1/test03");
    // Keeps the first three gestures and drops the rest.
    run.events.resize(3);
    SimulationOutcome outcome;
    play("floor1/test03", run, outcome);
    EXPECT_EQ(outcome.end, SimulationOutcome::End::Died);
    EXPECT_EQ(outcome.death, "killed_by_falling");
}

TEST_F(Shipped, ARunOfAChangedLevelIsRefused) {
    const RunFile run = runOf("floor1/test01");
    std::string level = readFile(kLevels / "floor1/test01.xml");
    // The pattern x="300" is 7 characters long, hence the count. The level must contain it: if
    // find() fails, replace() throws std::out_of_range.
    level.replace(level.find("x=\"300\""), 7, "x=\"310\"");
    Simulation simulation;
    std::string error;
    // The run still carries the checksum of the unedited text, so loading stops here and nothing
    // is played.
    EXPECT_FALSE(simulation.load(config, level, run, error));
    EXPECT_NE(error.find("changed since this run was recorded"), std::string::npos) << error;
}

TEST_F(Shipped, ALevelWithANumberOutOfBoundsIsNotPlayed) {
    // Two values are not finite; the other two are ordinary doubles but far outside the accepted
    // range, so a test for finiteness alone would let them through.
    for (const char* hostile : {"nan", "3e75", "-1e300", "inf"}) {
        SCOPED_TRACE(hostile);
        RunFile run = runOf("floor1/test01");
        std::string level = readFile(kLevels / "floor1/test01.xml");
        const std::string gem = "<gem x=\"300\"";
        level.replace(level.find(gem), gem.size(), std::string("<gem x=\"") + hostile + "\"");
        // Without a new checksum the load would be refused because the level changed, and the
        // check of the number would not be what is tested.
        run.checksum = RunFile::checksumOf(level);  // recorded for this very text
        Simulation simulation;
        std::string error;
        EXPECT_FALSE(simulation.load(config, level, run, error));
        // The message names the attribute and quotes its text as written in the file.
        EXPECT_NE(error.find(std::string("x \"") + hostile + "\" is not a number"), std::string::npos) << error;
    }
}

}  // namespace
