/*
 * Follows the particle emitter from its settings to the death of its particles. An XML text
 * becomes a ParticleConfig, a ParticleSystem is built from it and started, and time is fed in
 * fixed steps through a Juggler or straight into advanceTime. No real clock is read, so the counts
 * can be checked exactly or within narrow bounds. Nothing is drawn: the texture is null throughout
 * and only the particle state is examined.
 */
#include <gtest/gtest.h>

#include <memory>
#include <pugixml.hpp>
#include <string>

#include "platform/Juggler.hpp"
#include "platform/display/ParticleSystem.hpp"

using namespace quorvale::platform;

namespace {

// A refused configuration comes back as the default one without failing the test, so the cases
// that expect a refusal call fromXml themselves.
ParticleConfig parse(const std::string& text, std::string* error = nullptr) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str()));
    auto config = ParticleConfig::fromXml(doc, error);
    return config.value_or(ParticleConfig{});
}

// 10 particles a second for 1 s lifespans, flying right at 100 points/s with no spread.
const char* kSteady = R"(<particleEmitterConfig>
  <maxParticles value="10"/> <particleLifeSpan value="1"/> <angle value="0"/> <speed value="100"/>
  <startParticleSize value="8"/> <finishParticleSize value="4"/>
  <startColor red="1" green="0" blue="0" alpha="1"/> <finishColor red="1" green="0" blue="0" alpha="0"/>
  <blendFuncSource value="770"/> <blendFuncDestination value="1"/>
</particleEmitterConfig>)";

}  // namespace

TEST(ParticleConfig, ReadsThePexSettingsAndRefusesWhatIsNotOne) {
    ParticleConfig c = parse(R"(<particleEmitterConfig>
      <emitterType value="1"/> <maxParticles value="40"/> <particleLifeSpan value="0.5"/>
      <gravity x="3" y="-4"/> <sourcePositionVariance x="2" y="5"/> <finishColor red="0.5" alpha="0"/>
      <texture name="ignored.png"/> <blendFuncDestination value="771"/></particleEmitterConfig>)");
    EXPECT_EQ(c.emitterType, ParticleConfig::EmitterType::Radial);
    EXPECT_EQ(c.maxParticles, 40);
    // The cap divided by the lifespan: 40 particles / 0.5 s = 80 a second, which keeps the emitter
    // just full.
    EXPECT_DOUBLE_EQ(c.defaultEmissionRate(), 80);
    EXPECT_DOUBLE_EQ(c.gravityY, -4);
    EXPECT_DOUBLE_EQ(c.sourceVarianceY, 5);
    EXPECT_DOUBLE_EQ(c.endColour.r, 0.5);
    EXPECT_DOUBLE_EQ(c.endColour.g, 1);  // not given: the default
    EXPECT_EQ(c.blendMode, BlendMode::Normal);
    // The mode follows from the blend numbers: a destination of 771 gave Normal above, while the
    // pair 770 and 1 gives Add.
    EXPECT_EQ(parse(kSteady).blendMode, BlendMode::Add);

    // The reason has to name the setting as element.attribute. "nan" is refused just like text
    // that is no number at all.
    struct Case {
        const char* text;
        const char* why;
    } bad[] = {{"<emitter/>", "no particleEmitterConfig"},
               {"<particleEmitterConfig><speed value=\"fast\"/></particleEmitterConfig>", "speed.value"},
               {"<particleEmitterConfig><gravity x=\"1\" y=\"nan\"/></particleEmitterConfig>", "gravity.y"}};
    for (const Case& c : bad) {
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(c.text));
        std::string error;
        EXPECT_FALSE(ParticleConfig::fromXml(doc, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST(ParticleSystem, TimedEmissionStopsByItselfAndTheParticlesDieOut) {
    Juggler clock;
    auto system = std::make_shared<ParticleSystem>(parse(kSteady), nullptr);
    clock.add(system);
    system->setEmitterPosition(50, 20);
    EXPECT_FALSE(system->isEmitting());
    // Time passing before start() must neither emit particles nor save up any for later.
    clock.advanceTime(0.5);
    EXPECT_EQ(system->numParticles(), 0);

    system->start(0.2);
    EXPECT_TRUE(system->isEmitting());
    for (int i = 0; i < 10; ++i) clock.advanceTime(0.05);  // 0.5 s
    EXPECT_FALSE(system->isEmitting());
    EXPECT_EQ(system->numParticles(), 2);  // 10 per second for 0.2 s
    // They fly right from the emitter and fade towards the finish colour.
    for (const auto& p : system->particles()) {
        EXPECT_NEAR(p.y, 20, 1e-9);
        // Emission ends at 0.2 s, so at 0.5 s a particle born at the very end is about 0.3 s old:
        // x near 80, alpha near 0.7 and size near 6.8. The bounds of 75, 0.75 and 7 leave some
        // room for the step size.
        EXPECT_GT(p.x, 50 + 100 * 0.25);
        EXPECT_LT(p.colour.a, 0.75);
        EXPECT_LT(p.size, 7);
    }
    // One more second brings the total to 1.5 s, past the 1 s lifespan of even the last particle.
    for (int i = 0; i < 20; ++i) clock.advanceTime(0.05);
    EXPECT_EQ(system->numParticles(), 0);
}

TEST(ParticleSystem, EndlessEmissionKeepsTheCapUntilStoppedAndReloadsInPlace) {
    Juggler clock;
    auto system = std::make_shared<ParticleSystem>(parse(kSteady), nullptr);
    clock.add(system);
    system->start(ParticleSystem::kEndless);
    for (int i = 0; i < 300; ++i) clock.advanceTime(0.016);
    EXPECT_TRUE(system->isEmitting());
    // After 4.8 s births and deaths balance at 10 a second times 1 s. A death and the birth that
    // replaces it may fall in different steps, hence 9 or 10.
    EXPECT_GE(system->numParticles(), 9);
    EXPECT_LE(system->numParticles(), 10);

    system->setEmissionRate(100);  // faster than the cap allows
    for (int i = 0; i < 60; ++i) clock.advanceTime(0.016);
    EXPECT_EQ(system->numParticles(), 10);

    // A new configuration in place: same emitter, still emitting, the new cap and rate.
    ParticleConfig few = parse(kSteady);
    few.maxParticles = 3;
    system->setConfig(few);
    // Checked before any time passes: surplus particles go at once, not as they age.
    EXPECT_LE(system->numParticles(), 3);
    // The rate of 100 set by hand gives way to the new default, 3 particles / 1 s.
    EXPECT_DOUBLE_EQ(system->emissionRate(), 3);
    EXPECT_TRUE(system->isEmitting());
    EXPECT_TRUE(clock.contains(system.get()));

    system->stop(true);
    EXPECT_EQ(system->numParticles(), 0);
    clock.advanceTime(1);
    EXPECT_EQ(system->numParticles(), 0);

    system->dispose();
    // The juggler is examined only after another step, so it may let go of a disposed system
    // during that step.
    clock.advanceTime(0.016);
    EXPECT_FALSE(clock.contains(system.get()));
}

TEST(ParticleSystem, SameSeedReplaysTheSameParticles) {
    ParticleConfig spread = parse(kSteady);
    // Without variance every seed would give the same flight, and the comparison with c would
    // prove nothing.
    spread.angleVariance = 180;
    spread.speedVariance = 50;
    auto a = std::make_shared<ParticleSystem>(spread, nullptr, 7);
    auto b = std::make_shared<ParticleSystem>(spread, nullptr, 7);
    auto c = std::make_shared<ParticleSystem>(spread, nullptr, 8);
    for (auto* s : {a.get(), b.get(), c.get()}) {
        s->start();
        for (int i = 0; i < 30; ++i) s->advanceTime(0.016);
    }
    ASSERT_EQ(a->numParticles(), b->numParticles());
    // Guards the [0] lookups below, which need at least one live particle.
    ASSERT_GT(a->numParticles(), 0);
    EXPECT_DOUBLE_EQ(a->particles()[0].x, b->particles()[0].x);
    EXPECT_NE(a->particles()[0].x, c->particles()[0].x);
}
