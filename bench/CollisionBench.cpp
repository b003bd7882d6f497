// Cost of the collision response on a crowded level of the shipped object catalogue: one pass
// (processCollisions) while the ninja runs along a long floor, sinking 3 units into it every tick (so each
// pass lands it through the half-way step) and touching monsters on the way; and one platform query on its
// own. Heap allocations are counted by this program's operator new and reported per pass: the response should
// make none.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <pugixml.hpp>
#include <string>

#include "LevelValidator.hpp"
#include "engine/collisions/CollisionsManager.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"

#include "CountingAllocator.hpp"

namespace {

using namespace quorvale::engine;

constexpr double kScale = 2;
constexpr int kFloorTiles = 50;  // platform "4", 120 x 30: level units 0..6000 along y 1000
constexpr double kFloorTop = 1000;

// A level 6000 x 1200 from the shipped catalogue: a floor of 50 platforms, 450 ledges, one-way platforms
// and walls above it, 300 monsters on the floor, and 300 gems, 30 scrolls, shadows, crates, lanterns and
// the rest out of reach.
std::string crowdedLevel() {
    std::string xml = R"(<physics width="6000" height="1200">)";
    auto at = [](double x, double y) { return " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\""; };
    for (int i = 0; i < kFloorTiles; ++i) xml += "<platform id=\"4\"" + at(i * 120, kFloorTop) + "/>";
    for (int i = 0; i < 450; ++i) {
        const char* id = i % 3 == 0 ? "o1" : i % 3 == 1 ? "3" : "w1";
        xml += std::string("<platform id=\"") + id + "\"" + at(i * 13, 400 + (i * 37) % 250) + "/>";
    }
    for (int i = 0; i < 300; ++i) {
        const double x = 40 + i * 19.5;
        xml += "<monster type=\"0\"" + at(x, kFloorTop - 40) + "><movement>" + std::to_string(x) + "," +
               std::to_string(kFloorTop - 40) + ",0</movement></monster>";
    }
    for (int i = 0; i < 300; ++i) xml += "<gem" + at(i * 20, 300) + "/>";
    for (int i = 0; i < 30; ++i) {
        xml += "<scroll" + at(i * 200, 250) + "/><hourglass" + at(i * 200 + 50, 250) + "/>";
        xml += "<shadow" + at(i * 200, 100) + "/><crate" + at(i * 200 + 100, 150) + "/>";
        xml += "<lantern" + at(i * 200 + 50, 50) + "/>";
    }
    for (int i = 0; i < 10; ++i) {
        xml += "<monk" + at(i * 600, 200) + "/><switcher color=\"red\"" + at(i * 600 + 300, 200) + "/>";
        xml += "<door color=\"blue\"" + at(i * 600 + 400, 100) + "/>";
        xml += "<fue id=\"fueStep" + std::to_string(i) + "\"" + at(i * 600, 0) + " box=\"0,0,100,100\"/>";
    }
    xml += R"(<fallDeathArea box="0,1150,6000,50"/><gate x="5900" y="900"/><vevad x="100" y="900"/></physics>)";
    return xml;
}

// Rules that do nothing: the pass's own cost only.
class NullRules final : public IEngineRules {
public:
    void vevadTakeScroll(const Vec2&) override {}
    void vevadTakeHourglass() override {}
    void gemPickedUp() override {}
    void vevadHitMonk(Monk&) override {}
    void vevadHitSwitcher(const std::string&) override {}
    void vevadGetToFallDeathArea() override {}
    void hitVevad(Monster&) override {}
    void killMonster(const std::string&, const Vec2&) override {}
    void updateWeapon() override {}
    void vevadTakeCrate(Crate&) override {}
    void vevadReachedExit(double, double) override {}
    void putVevadToShadow(Shadow&, bool) override {}
    void darkBG(bool) override {}
    void sendShowFueStep(const std::string&) override {}
    void trackFueStep(int, const std::string&) override {}
    void removeVevadFromLantern(Lantern*) override {}
    void stopMotion() override {}
    void resetSideMotion() override {}
    int keyPressed() const override { return KEY_RUN_RIGHT; }
    bool downPressed() const override { return false; }
    void setDownPressed(bool) override {}
    const LevelUserData& userData() const override { return data_; }

private:
    LevelUserData data_;
};

struct Crowd {
    quorvale::platform::Juggler clock;
    SeededRandom random{3};
    EngineContext context;
    pugi::xml_document config;
    pugi::xml_document level;
    WorldModel model{context};
    NullRules rules;
    Collisions collisions{model};
    CollisionsManager manager{collisions};
    double x = 200;

    Crowd() {
        context.clock = &clock;
        context.random = &random;
        context.constants.ASSETS_SCALE_FACTOR = kScale;
        const std::string catalogue =
            quorvale::validate::readConfigText(std::string(QUORVALE_BAKED_CONTENT) + "/assets/config/gameConfig.xml");
        config.load_buffer(catalogue.data(), catalogue.size());
        level.load_string(crowdedLevel().c_str());
        LevelIssues issues;
        if (!model.initialize(level.first_child(), kScale, config, issues)) {
            std::fprintf(stderr, "the crowded level does not build: %s\n", issues.summary().c_str());
            std::exit(1);
        }
        manager.init(model, rules, context);
        model.vevad()->movingDirection = Direction::Right;
    }

    // One tick's motion: 5 units on along the floor, 3 units down into it.
    void step() {
        Vevad& vevad = *model.vevad();
        x += 5;
        if (x > kFloorTiles * 120 * kScale - 200) x = 200;
        const double rest = kFloorTop * kScale - vevad.boxShift().y - vevad.bounds().height;
        vevad.move(x, rest + 3);
        vevad.setVelocityY(3);
    }
};

void BM_CollisionPass(benchmark::State& state) {
    Crowd crowd;
    for (int i = 0; i < 100; ++i) {  // the lists and the contact state settle
        crowd.step();
        crowd.manager.processCollisions();
    }
    const std::uint64_t before = bench::allocations.load();
    for (auto _ : state) {
        crowd.step();
        crowd.manager.processCollisions();
    }
    const std::uint64_t made = bench::allocations.load() - before;
    state.counters["allocs_per_pass"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["platforms"] = static_cast<double>(crowd.model.platforms().size());
    state.counters["monsters"] = static_cast<double>(crowd.model.monsters().size());
    state.counters["gems"] = static_cast<double>(crowd.model.gems().size());
    const bool landed = crowd.model.vevad()->collisionCurrent() == Contact::Down;
    state.SetLabel(landed ? "lands every pass" : "NOT LANDING");
}

void BM_PlatformQuery(benchmark::State& state) {
    Crowd crowd;
    const Rect base = crowd.model.vevad()->bounds();
    double x = 200;
    std::size_t contacts = 0;
    const std::uint64_t before = bench::allocations.load();
    for (auto _ : state) {
        x = x > 11000 ? 200 : x + 5;
        const ContactList found =
            crowd.collisions.getCollisions(Rect{x, kFloorTop * kScale - base.height + 3, base.width, base.height});
        contacts += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    const std::uint64_t made = bench::allocations.load() - before;
    state.counters["allocs_per_query"] =
        benchmark::Counter(static_cast<double>(made) / static_cast<double>(state.iterations()));
    state.counters["contacts_per_query"] =
        benchmark::Counter(static_cast<double>(contacts) / static_cast<double>(state.iterations()));
}

BENCHMARK(BM_CollisionPass)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlatformQuery)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
