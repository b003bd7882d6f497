#include <gtest/gtest.h>

#include <pugixml.hpp>

#include "BakeSupport.hpp"

using namespace bake_test;

// Every pick-up, switch, door and crate configuration the level view asks for is baked, with its
// texture in the particles atlas.
TEST_F(BakeOurContent, ParticleConfigurationsAndTheirTexturesAreBaked) {
    const auto regions = checkAtlas(out() / "assets/2x/particles/particles.xml");
    for (const std::string colour : {"", "Blue", "Red", "Yellow"}) {
        std::vector<std::string> names;
        if (colour.empty()) {
            names = {"GotGem", "GotScroll", "GotHourglass", "Sword", "SwitchWallDust"};
        } else {
            names = {"PulledSwitch" + colour, "SwitchWall" + colour};
        }
        for (const std::string& name : names) {
            const std::string text = readFile(out() / ("assets/particles/particle" + name + ".pex"));
            pugi::xml_document document;
            ASSERT_TRUE(document.load_string(text.c_str())) << name;
            EXPECT_STREQ(document.document_element().name(), "particleEmitterConfig") << name;
            EXPECT_EQ(regions.count("texture" + name), 1u) << name;
        }
    }
}

TEST_F(BakeMadeUpContent, ParticleFilesAreCheckedAndCopiedUnchanged) {
    const std::string good = "<particleEmitterConfig><speed value=\"3\"/></particleEmitterConfig>";
    put("particles/spark.pex", good);
    ASSERT_EQ(bake(content(), out()).status, 0);
    EXPECT_EQ(readFile(out() / "assets/particles/spark.pex"), good);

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
