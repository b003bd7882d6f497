#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "BakeSupport.hpp"

using namespace bake_test;

// Every pick-up, switch, door, crate, shadow, monster and ninja configuration the level view asks for
// is baked into the particles folder of both asset scales (the game loads one of them at start-up), with
// its texture in the particles atlas: at 2x for all, at 1x for those that exist at every asset scale.
// Every weapon key of the game configuration has its own trail, drawn with "textureSword".
TEST_F(BakeOurContent, ParticleConfigurationsAndTheirTexturesAreBaked) {
    const auto regions2x = checkAtlas(out() / "assets/2x/particles/particles.xml");
    const auto regions1x = checkAtlas(out() / "assets/1x/particles/particles.xml");
    auto baked = [&](const std::string& config, const std::string& texture, bool everyScale) {
        SCOPED_TRACE(config);
        for (const char* scale : {"1x", "2x"}) {
            const std::string text = readFile(out() / "assets" / scale / "particles" / (config + ".pex"));
            pugi::xml_document document;
            ASSERT_TRUE(document.load_string(text.c_str())) << scale;
            EXPECT_STREQ(document.document_element().name(), "particleEmitterConfig") << scale;
        }
        EXPECT_EQ(regions2x.count(texture), 1u) << texture;
        if (everyScale) {
            EXPECT_EQ(regions1x.count(texture), 1u) << texture;
        }
    };
    for (const std::string colour : {"", "Blue", "Red", "Yellow"}) {
        std::vector<std::string> names;
        if (colour.empty()) {
            names = {"GotGem",  "GotScroll", "GotHourglass", "Sword",      "SwitchWallDust",
                     "RunDust", "SlideDust", "LandDust",     "HitMonster", "WeaponBroke"};
        } else {
            names = {"PulledSwitch" + colour, "SwitchWall" + colour};
        }
        for (const std::string& name : names) baked("particle" + name, "texture" + name, name == "Sword");
    }
    for (const std::string name : {"ShadowEnter", "ShadowExit", "TeleportMonsterWarning"}) {
        baked("particle" + name, "texture" + name, true);
    }
    pugi::xml_document config;
    ASSERT_TRUE(config.load_file((kContent / "config/gameConfig.xml").c_str()));
    int keys = 0;
    for (const auto& sword : config.document_element().child("swords").children("sword")) {
        baked("particleSword_" + std::string(sword.attribute("key").as_string()), "textureSword", true);
        ++keys;
    }
    EXPECT_GT(keys, 0) << "no weapon keys";
}

TEST_F(BakeMadeUpContent, ParticleFilesAreCheckedAndCopiedUnchanged) {
    const std::string good = "<particleEmitterConfig><speed value=\"3\"/></particleEmitterConfig>";
    put("particles/spark.pex", good);
    ASSERT_EQ(bake(content(), out()).status, 0);
    EXPECT_EQ(readFile(out() / "assets/1x/particles/spark.pex"), good);
    EXPECT_EQ(readFile(out() / "assets/2x/particles/spark.pex"), good);
    EXPECT_FALSE(fs::exists(out() / "assets/particles")) << "no folder the game does not load";

    struct Case {
        const char* file;
        const char* text;
        const char* why;
    } bad[] = {{"particles/odd.pex", "<emitter/>", "particleEmitterConfig"},
               {"particles/broken.pex", "<particleEmitterConfig>", "broken.pex"},
               {"particles/notes.txt", "hello", "only .pex"}};
    for (const Case& c : bad) {
        TempFolder fresh;
        writeFile(fresh.path() / "content" / c.file, c.text);
        const BakeResult result = bake(fresh.path() / "content", fresh.path() / "out");
        EXPECT_EQ(result.status, 1) << c.file;
        EXPECT_NE(result.errors.find(c.why), std::string::npos) << result.errors;
    }
}
