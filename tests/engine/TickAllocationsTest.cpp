// Every shipped level's run replayed headless, counting the heap allocations each tick makes once the
// level has settled (after its first second): a tick of the engine allocates nothing.
//
// The count comes from a replaced operator new that counts only on the thread that turned counting on,
// while it is on. Under the address sanitizer operator new is the sanitizer's: nothing is replaced and
// the check is skipped.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <sstream>

#include "EngineTestSupport.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/Simulation.hpp"
#include "platform/Files.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define QUORVALE_TICK_ALLOCATIONS_SKIPPED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUORVALE_TICK_ALLOCATIONS_SKIPPED 1
#endif
#endif

namespace {

thread_local bool counting = false;
thread_local long allocations = 0;

}  // namespace

#ifndef QUORVALE_TICK_ALLOCATIONS_SKIPPED

// The replaced operators pair malloc with free themselves; the compiler cannot see that through the
// new/delete names.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    if (counting) ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

#endif

namespace {

using namespace engine_test;
namespace fs = std::filesystem;

const fs::path kLevels = fs::path(QUORVALE_BAKED_CONTENT) / "assets/levels";
// The first second (at 16 ms a tick) loads, starts and settles the level; what it allocates is not a
// tick's.
constexpr long kSettleTicks = 63;

std::string readFile(const fs::path& path) { return quorvale::platform::Files::read(path).value_or(std::string()); }

// The operator new calls made while the call runs, on this thread.
template <class Call>
long allocationsOf(Call&& call) {
    allocations = 0;
    counting = true;
    call();
    counting = false;
    return allocations;
}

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
#ifdef QUORVALE_TICK_ALLOCATIONS_SKIPPED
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
