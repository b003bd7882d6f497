// The solver: it finds runs that a fresh simulation replays to the gate, on the shipped levels and on
// small made-up ones; the same level and seed give the same run; a level that cannot be won ends in
// "not found" within the candidate budget.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "LevelValidator.hpp"
#include "Solver.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"

namespace {

namespace fs = std::filesystem;
using quorvale::engine::RunFile;
using quorvale::engine::Simulation;
using quorvale::solve::Move;
using quorvale::solve::SolveOptions;
using quorvale::solve::Solver;
using quorvale::solve::SolveResult;

const fs::path kBaked = QUORVALE_BAKED_CONTENT;

// The whole file, or "" when it cannot be read.
std::string readFile(const fs::path& path) { return quorvale::platform::Files::read(path).value_or(std::string()); }

// A one-location level: a flat floor `width` wide (a multiple of 240), the ninja at startX and the gate
// near the right end.
std::string level(const std::string& children, int width = 960, int startX = 40) {
    const std::string w = std::to_string(width);
    std::string text = R"(<level startLocationId="main"><location id="main">
<physics width=")" + w +
                       R"(" height="480" cameraW="640" cameraH="360">
)";
    for (int x = 0; x < width; x += 240)
        text += R"(<platform id="5a" x=")" + std::to_string(x) +
                R"(" y="400"/>)"
                "\n";
    return text + R"(<vevad x=")" + std::to_string(startX) + R"(" y="352"/>
<gate x=")" +
           std::to_string(width - 100) + R"(" y="310"/>
<fallDeathArea box="0,470,)" +
           w + R"(,10"/>
)" + children +
           "\n</physics></location></level>\n";
}

struct SolverTest : ::testing::Test {
    static inline pugi::xml_document config;

    static void SetUpTestSuite() {
        const std::string text = quorvale::validate::readConfigText(kBaked / "assets/config/gameConfig.xml");
        ASSERT_TRUE(config.load_buffer(text.data(), text.size()));
    }

    // Replays the found run from its text, as a run file read back from disk would be.
    static Simulation& replay(Simulation& simulation, const std::string& levelText, const SolveResult& result) {
        std::string error;
        const auto run = RunFile::parse(result.run.text(), error);
        EXPECT_TRUE(run) << error;
        EXPECT_TRUE(simulation.load(config, levelText, *run, error)) << error;
        simulation.play();
        return simulation;
    }
};

TEST_F(SolverTest, FindsARunThatReplaysToTheGateOnEveryShippedTestLevel) {
    for (const char* name : {"floor1/test01", "floor1/test02", "floor1/test03"}) {
        SCOPED_TRACE(name);
        const std::string text = readFile(kBaked / "assets/levels" / (std::string(name) + ".xml"));
        ASSERT_FALSE(text.empty());
        SolveOptions options;
        options.threads = 4;
        const SolveResult result = Solver(config, name, text).solve(options);
        ASSERT_TRUE(result.found()) << result.summary();
        EXPECT_EQ(result.run.level, name);
        EXPECT_EQ(result.run.checksum, RunFile::checksumOf(text));
        EXPECT_EQ(result.run.ticks, result.outcome.gateTick + SolveOptions{}.gateMargin);

        Simulation simulation;
        const auto& outcome = replay(simulation, text, result).outcome();
        EXPECT_TRUE(outcome.reachedGate()) << outcome.text();
        EXPECT_EQ(outcome.gateTick, result.outcome.gateTick);
        EXPECT_EQ(outcome.gems, outcome.gemsTotal);
    }
}

TEST_F(SolverTest, ATinyLevelIsWonByOneRunToTheRight) {
    const std::string text = level(R"(<gem x="200" y="366"/>)", 480);
    const SolveResult result = Solver(config, "made/tiny", text).solve({});
    ASSERT_TRUE(result.found()) << result.summary();
    // Whatever else the search tried, the shortened run keeps one move: the one that sets off right.
    ASSERT_EQ(std::count_if(result.moves.begin(), result.moves.end(), [](Move m) { return m != Move::Wait; }), 1);
    EXPECT_TRUE(result.moves[0] == Move::RunRight || result.moves[0] == Move::LeapRight)
        << quorvale::solve::moveName(result.moves[0]);
    Simulation simulation;
    const auto& outcome = replay(simulation, text, result).outcome();
    EXPECT_TRUE(outcome.reachedGate()) << outcome.text();
    EXPECT_EQ(outcome.gems, 1);
}

TEST_F(SolverTest, TheSameLevelAndSeedGiveTheSameRunOnAnyNumberOfThreads) {
    // A crate with a club and a monster pacing before the gem: weapons, kills and the engine's random
    // source all play their part.
    std::string path;
    for (int x = 440; x < 560; x += 4) path += std::to_string(x) + ",360|";
    for (int x = 560; x > 440; x -= 4) path += std::to_string(x) + ",360|";
    path.pop_back();
    const std::string text = level(R"(<crate x="200" y="360"><params swords="sword_hit_club"/></crate>
<monster type="0" x="440" y="360"><movement>)" +
                                   path + R"(</movement></monster>
<gem x="700" y="366"/>)");
    SolveOptions options;
    options.seed = 7;
    options.beamWidth = 16;  // a narrow search is as deterministic and a third of the work
    options.explorers = 4;
    const SolveResult first = Solver(config, "made/guard", text).solve(options);
    options.threads = 4;
    const SolveResult second = Solver(config, "made/guard", text).solve(options);
    const SolveResult third = Solver(config, "made/guard", text).solve(options);
    ASSERT_TRUE(first.found()) << first.summary();
    EXPECT_EQ(first.outcome.kills, 1);
    EXPECT_EQ(first.run.seed, 7u);
    EXPECT_EQ(first.run.text(), second.run.text());
    EXPECT_EQ(first.candidates, second.candidates);
    EXPECT_EQ(second.run.text(), third.run.text());
}

TEST_F(SolverTest, CollectingEverythingFetchesTheScrollAndHourglassOffThePath) {
    // Both lie behind the ninja: the plain solve runs right past the gem to the gate without them.
    const std::string text = level(R"(<gem x="600" y="366"/>
<scroll x="120" y="366"/>
<hourglass x="240" y="362"/>)",
                                   960, 420);
    SolveOptions options;
    options.threads = 4;
    const SolveResult plain = Solver(config, "made/behind", text).solve(options);
    ASSERT_TRUE(plain.found()) << plain.summary();
    EXPECT_EQ(plain.outcome.scrolls, 0);

    options.collectEverything = true;
    const SolveResult everything = Solver(config, "made/behind", text).solve(options);
    ASSERT_TRUE(everything.found()) << everything.summary();
    Simulation simulation;
    replay(simulation, text, everything);
    EXPECT_TRUE(simulation.outcome().reachedGate()) << simulation.outcome().text();
    EXPECT_EQ(simulation.outcome().scrolls, 1);
    EXPECT_TRUE(simulation.engine().model()->hourglasses().empty());
}

TEST_F(SolverTest, AGemHighUpBehindTheStartIsReachedByAWayRound) {
    // Right above the start as the crow flies, but only the stairs on the right lead up to it: going
    // nearer first leads nowhere.
    const std::string text = level(R"(<platform id="3" x="700" y="320"/>
<platform id="3" x="520" y="240"/>
<platform id="3" x="340" y="160"/>
<platform id="4" x="100" y="80"/>
<gem x="140" y="42"/>)",
                                   1200);
    SolveOptions options;
    options.threads = 4;
    const SolveResult result = Solver(config, "made/stairs", text).solve(options);
    ASSERT_TRUE(result.found()) << result.summary();
    Simulation simulation;
    EXPECT_TRUE(replay(simulation, text, result).outcome().reachedGate()) << simulation.outcome().text();
}

TEST_F(SolverTest, AGemSealedInWallsEndsInNotFound) {
    // Floor below, walls either side, a lid on top: the gem can be seen and never reached, so the gate
    // never opens. The validator has nothing against it.
    const std::string text = level(R"(<platform id="w1" x="560" y="160"/>
<platform id="w1" x="680" y="160"/>
<platform id="5a" x="500" y="130"/>
<gem x="620" y="366"/>)");
    EXPECT_TRUE(quorvale::validate::LevelValidator(config).checkLevelText("sealed", text).empty());
    struct Case {
        const char* name;
        long maxCandidates;
        long stallTicks;
        SolveResult::Status expected;
    };
    const Case cases[] = {
        {"the candidate budget runs out", 400, SolveOptions{}.stallTicks, SolveResult::Status::OutOfBudget},
        // Every footing around the box is found early; then nothing new turns up.
        {"the search stalls", SolveOptions{}.maxCandidates, 160, SolveResult::Status::Stalled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolveOptions options;
        options.threads = 4;
        options.maxCandidates = c.maxCandidates;
        options.stallTicks = c.stallTicks;
        const SolveResult result = Solver(config, "made/sealed", text).solve(options);
        EXPECT_EQ(result.status, c.expected) << result.summary();
        EXPECT_LE(result.candidates, c.maxCandidates);
        if (c.expected == SolveResult::Status::OutOfBudget) {
            EXPECT_EQ(result.candidates, c.maxCandidates);
        }
        EXPECT_TRUE(result.run.events.empty());
    }
}

TEST_F(SolverTest, ALevelThatCannotBeLoadedIsReported) {
    const SolveResult result = Solver(config, "made/broken", "<level><location>").solve({});
    EXPECT_EQ(result.status, SolveResult::Status::Unplayable);
    EXPECT_NE(result.error.find("not valid XML"), std::string::npos) << result.error;
}

}  // namespace
