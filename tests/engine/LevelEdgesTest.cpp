// The ninja never leaves a level sideways: a wall just outside the level's right side is in no cell of
// the grid, so the level's own sides must hold him; and seeded random gestures on every shipped level
// never take him out, never throw and always end in a known way.
#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>

#include "EngineTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"

namespace {

namespace fs = std::filesystem;
using namespace quorvale::engine;

const fs::path kBaked = QUORVALE_BAKED_CONTENT;

std::string readFile(const fs::path& path) { return quorvale::platform::Files::read(path).value_or(std::string()); }

// The first floor's first level as it was first shipped: flat ground, a wall just left of the level and
// one just right of it (at x 1440 of a level 1440 wide).
const char* kFirstLevel = R"(<level startLocationId="main"><location id="main">
<physics width="1440" height="480" cameraW="640" cameraH="360">
  <platform id="w1" x="-30" y="160"/>
  <platform id="w1" x="1440" y="160"/>
  <platform id="5a" x="0" y="400"/>
  <platform id="5a" x="240" y="400"/>
  <platform id="5a" x="480" y="400"/>
  <platform id="5a" x="720" y="400"/>
  <platform id="5a" x="960" y="400"/>
  <platform id="5a" x="1200" y="400"/>
  <platform id="3b" x="600" y="340"/>
  <gem x="250" y="366"/>
  <gem x="400" y="366"/>
  <gem x="633" y="300"/>
  <gem x="850" y="366"/>
  <gem x="1050" y="366"/>
  <vevad x="40" y="352"/>
  <gate x="1320" y="310"/>
  <fallDeathArea box="0,470,1440,10"/>
</physics></location></level>)";

struct LevelEdges : ::testing::Test {
    static inline pugi::xml_document config;

    static void SetUpTestSuite() {
        const std::string text = quorvale::TEAEncryption::inflateXml(readFile(kBaked / "assets/config/gameConfig.xml"));
        ASSERT_TRUE(config.load_string(text.c_str()));
    }
};

bool insideWidth(Simulation& simulation) {
    const Rect& box = simulation.engine().model()->vevad()->bounds();
    const Rect& area = simulation.engine().model()->area();
    return box.left() >= area.left() && box.right() <= area.right();
}

TEST_F(LevelEdges, TwoLeapsRightOnTheFirstLevelEndAtItsRightSideNotInAFall) {
    // The second leap misses the block's gem: the gate stays shut and the run goes on to the right.
    RunFile run;
    run.level = "made/first";
    run.checksum = RunFile::checksumOf(kFirstLevel);
    run.seed = 1;
    run.ticks = 600;
    run.events = {{0, RunEvent::Kind::Swipe, 0, 0, "top_right", 20, "moved"},
                  {150, RunEvent::Kind::Swipe, 0, 0, "top_right", 20, "moved"}};
    Simulation simulation;
    std::string error;
    ASSERT_TRUE(simulation.load(config, kFirstLevel, run, error)) << error;
    long outsideAt = -1;
    simulation.afterTick = [&](long tick) {
        if (outsideAt < 0 && !insideWidth(simulation)) outsideAt = tick;
    };
    const SimulationOutcome& outcome = simulation.play();
    EXPECT_EQ(outsideAt, -1) << "the ninja left the level at tick " << outsideAt;
    EXPECT_EQ(outcome.end, SimulationOutcome::End::RunOut) << outcome.text();
    EXPECT_LT(outcome.gems, outcome.gemsTotal);
    const Vevad& vevad = *simulation.engine().model()->vevad();
    EXPECT_EQ(vevad.bounds().right(), 2880) << "stopped at the side, at scale 2";
    EXPECT_EQ(vevad.collisionCurrent(), Contact::Down) << "standing on the last floor";
    EXPECT_EQ(simulation.engine().keyPressed(), 0u) << "the run into the side was stopped";
}

// --- Random gestures on every shipped level ------------------------------------------------------------

// Optimised builds play more runs; the sanitised debug build keeps the test within half a minute.
#ifdef NDEBUG
constexpr int kRunsPerLevel = 40;
#else
constexpr int kRunsPerLevel = 5;
#endif
constexpr long kTicksPerRun = 1500;

const char* const kSwipeKeys[] = {"left",     "right",     "top",         "bottom",
                                  "top_left", "top_right", "bottom_left", "bottom_right"};

// A run of random touches: each a press, one to three swipes of any key and strength and a lift, at
// random ticks, with now and then a swipe or a lift on its own. Drawn from the raw generator only, so
// the same seed gives the same run with any standard library.
RunFile randomRun(const std::string& level, const std::string& text, std::uint64_t seed, const Rect& area) {
    std::mt19937_64 random(RunFile::checksumOf(level) ^ seed);
    const auto below = [&](std::uint64_t n) { return static_cast<long>(random() % n); };
    RunFile run;
    run.level = level;
    run.checksum = RunFile::checksumOf(text);
    run.seed = seed;
    run.ticks = kTicksPerRun;
    const auto anyPoint = [&](RunEvent::Kind kind, long tick) {
        return RunEvent{tick,
                        kind,
                        static_cast<double>(below(static_cast<std::uint64_t>(area.width) + 1)),
                        static_cast<double>(below(static_cast<std::uint64_t>(area.height) + 1)),
                        "",
                        0,
                        "moved"};
    };
    const auto anySwipe = [&](long tick) {
        return RunEvent{tick,
                        RunEvent::Kind::Swipe,
                        0,
                        0,
                        kSwipeKeys[below(std::size(kSwipeKeys))],
                        1 + below(80) / 2.0,
                        below(8) == 0 ? "ended" : "moved"};
    };
    const long touches = 10 + below(40);
    for (long i = 0; i < touches; ++i) {
        long tick = below(kTicksPerRun);
        switch (below(10)) {
            case 0:
                run.events.push_back(anySwipe(tick));
                break;
            case 1:
                run.events.push_back(anyPoint(RunEvent::Kind::Lift, tick));
                break;
            default: {
                run.events.push_back(anyPoint(RunEvent::Kind::Press, tick));
                for (long swipes = 1 + below(3); swipes > 0; --swipes) run.events.push_back(anySwipe(tick += below(4)));
                run.events.push_back(anyPoint(RunEvent::Kind::Lift, tick + below(30)));
            }
        }
    }
    std::stable_sort(run.events.begin(), run.events.end(),
                     [](const RunEvent& a, const RunEvent& b) { return a.tick < b.tick; });
    return run;
}

std::vector<fs::path> shippedLevels() {
    std::vector<fs::path> levels;
    for (const auto& entry : fs::recursive_directory_iterator(kBaked / "assets/levels"))
        if (entry.path().extension() == ".xml") levels.push_back(entry.path());
    std::sort(levels.begin(), levels.end());
    return levels;
}

// What went wrong in one run, or "" when nothing did.
std::string playOneRun(const pugi::xml_node& config, const std::string& text, const RunFile& run,
                       const Simulation::Options& options) {
    Simulation simulation;
    std::string error;
    long outsideAt = -1;
    try {
        if (!simulation.load(config, text, run, error, options)) return "not loaded: " + error;
        simulation.afterTick = [&](long tick) {
            if (outsideAt < 0 && !insideWidth(simulation)) outsideAt = tick;
        };
        simulation.play();
    } catch (const std::exception& thrown) {
        return std::string("threw: ") + thrown.what();
    }
    const SimulationOutcome& outcome = simulation.outcome();
    if (outsideAt >= 0) return "left the level's width at tick " + std::to_string(outsideAt);
    switch (outcome.end) {
        case SimulationOutcome::End::Gate:
        case SimulationOutcome::End::TimeOver:
            return "";
        case SimulationOutcome::End::Died:
            if (outcome.death == "killed_by_monster" || outcome.death == "killed_by_falling") return "";
            return "died of \"" + outcome.death + "\"";
        case SimulationOutcome::End::RunOut:
            if (outcome.ticks == run.ticks) return "";
            return "stopped at tick " + std::to_string(outcome.ticks) + " of " + std::to_string(run.ticks);
    }
    return "ended in no known way";
}

TEST_F(LevelEdges, RandomGesturesOnEveryShippedLevelStayInsideAndEndInAKnownWay) {
    const std::vector<fs::path> levels = shippedLevels();
    ASSERT_GE(levels.size(), 60u);
    for (const fs::path& path : levels) {
        const std::string text = readFile(path);
        const std::string level =
            path.lexically_relative(kBaked / "assets/levels").replace_extension().generic_string();
        pugi::xml_document document;
        ASSERT_TRUE(document.load_string(text.c_str())) << level;
        const pugi::xml_node physics = document.child("level").child("location").child("physics");
        const double scale = Simulation::Options{}.assetScale;
        const Rect area{0, 0, physics.attribute("width").as_double() * scale,
                        physics.attribute("height").as_double() * scale};
        for (std::uint64_t seed = 1; seed <= kRunsPerLevel; ++seed) {
            const RunFile run = randomRun(level, text, seed, area);
            Simulation::Options options;
            options.lives = 1 + static_cast<int>(seed % 3);
            options.timeLimit = seed % 4 == 0 ? 8 : 180;  // some runs end on the clock
            const std::string fault = playOneRun(config, text, run, options);
            EXPECT_EQ(fault, "") << "level " << level << ", seed " << seed << ", played with quorvale-sim --time "
                                 << options.timeLimit << " --lives " << options.lives << ":\n"
                                 << run.text();
        }
    }
}

}  // namespace
