// Every shipped level's run replayed headless, counting the heap allocations each tick makes once the
// level has settled (after its first second): a tick of the engine allocates nothing.
// Counted by support/CountedAllocations.hpp (this thread only; skipped under the address sanitizer).
#include <algorithm>
#include <filesystem>
#include <sstream>

#include "EngineTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "platform/Files.hpp"
#include "support/CountedAllocations.hpp"

namespace {

using namespace engine_test;
namespace fs = std::filesystem;

const fs::path kLevels = fs::path(QUORVALE_BAKED_CONTENT) / "assets/levels";
// The first second (at 16 ms a tick) loads, starts and settles the level; what it allocates is not a
// tick's.
constexpr long kSettleTicks = 63;

std::string readFile(const fs::path& path) { return quorvale::platform::Files::read(path).value_or(std::string()); }

using quorvale::testing::allocationsOf;

// The ticks (after the first second) that allocated, as "tick:count ...", and how many calls in all.
struct Allocating {
    std::string ticks;
    long total = 0;
};

Allocating replay(const pugi::xml_node& config, const fs::path& level, const RunFile& run) {
    Simulation simulation;
    std::string error;
    EXPECT_TRUE(simulation.load(config, readFile(level), run, error)) << error;
    Allocating found;
    for (bool going = true; going;) {
        const long tick = simulation.tick();
        if (tick < kSettleTicks) {
            going = simulation.step();
            continue;
        }
        const long made = allocationsOf([&] { going = simulation.step(); });
        if (made == 0) continue;
        found.total += made;
        if (std::count(found.ticks.begin(), found.ticks.end(), ' ') < 12)
            found.ticks += std::to_string(tick) + ":" + std::to_string(made) + " ";
    }
    return found;
}

// Every tick after the first second, the level's end included (the walk into the gate and the waits on
// the view), allocates nothing; a failure lists the ticks that did.
TEST(TickAllocations, NoShippedLevelsRunAllocatesATickAfterItsFirstSecond) {
#ifdef QUORVALE_ALLOCATIONS_UNCOUNTED
    GTEST_SKIP() << "operator new belongs to the address sanitizer";
#endif
    // The counter sees an allocation made here: the string and its characters.
    std::unique_ptr<std::string> made;
    EXPECT_EQ(allocationsOf([&] { made = std::make_unique<std::string>(64, 'x'); }), 2);
    pugi::xml_document config;
    ASSERT_TRUE(config.load_string(
        quorvale::TEAEncryption::inflateXml(readFile(fs::path(QUORVALE_BAKED_CONTENT) / "assets/config/gameConfig.xml"))
            .c_str()));
    int replayed = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kLevels)) {
        if (entry.path().extension() != ".xml") continue;
        fs::path runPath = entry.path();
        runPath.replace_extension(".run");
        if (!fs::exists(runPath)) continue;
        std::string error;
        const auto run = RunFile::parse(readFile(runPath), error);
        ASSERT_TRUE(run) << runPath << ": " << error;
        const Allocating found = replay(config, entry.path(), *run);
        EXPECT_EQ(found.total, 0) << entry.path().lexically_relative(kLevels).string()
                                  << " allocates on ticks (tick:calls) " << found.ticks;
        ++replayed;
    }
    EXPECT_GE(replayed, 60);
}

}  // namespace
