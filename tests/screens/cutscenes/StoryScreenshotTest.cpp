// The story and reward screens drawn from the baked content, checked by their pixels.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>

#include <pugixml.hpp>

#include "../ScreensTestSupport.hpp"
#include "../ScreenshotSupport.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Window.hpp"
#include "screens/cutscenes/CreditsPanel.hpp"
#include "screens/cutscenes/CreditsPanelRenderer.hpp"
#include "screens/cutscenes/CutscenesPanel.hpp"
#include "screens/daily/ConteinerRewardsIcon.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "screens/daily/TitleIcon.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {
namespace {

using platform::testing::near;
using platform::testing::pixelAt;

// The folder is fixed when the test is compiled. Pictures, fonts and the credits document are read
// from below it, and the screenshots are written next to it, in its parent folder.
const std::string kContent = QUORVALE_BAKED_CONTENT;

// The share of the box's pixels that are nearly that colour.
double shareNear(const SDL_Surface* shot, const platform::Rectangle& box, std::uint32_t colour, int tolerance) {
    // Box edges are cut to whole pixels and the far edge is left out: x 10.6 with width 5 covers
    // columns 10 to 14. A box without pixels gives 0 instead of dividing by zero, so a "greater
    // than" check fails on it but a "less than" check passes. The box is not clipped to the
    // picture here.
    int hits = 0, all = 0;
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height); ++y) {
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width); ++x) {
            ++all;
            hits += near(pixelAt(shot, x, y), colour, tolerance) ? 1 : 0;
        }
    }
    return all == 0 ? 0.0 : static_cast<double>(hits) / all;
}

// The alpha is left out, so the sum runs from 0 to 765; 0xFFF3E2B4 gives 243 + 226 + 180 = 649.
int brightness(std::uint32_t argb) { return ((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF); }

// Draws the screens into a 1280 x 720 window from the baked content, in place of the made-up
// pictures of the base fixture.
struct StoryScreenshot : testing::ScreensFixture, ::testing::Test {
    KivAssetManager baked{1.0};  // as the game has it: one point per pixel of the 2x pictures
    // It keeps a pointer to baked, so it is declared after it and therefore destroyed before it.
    KivFlumpAnimationMaster flump{&baked};
    std::unique_ptr<platform::Window> window;
    SDL_Surface* shot = nullptr;

    StoryScreenshot() {
        // The factor goes with the assets/2x folders queued below.
        CommonConstants::ASSETS_SCALE_FACTOR = 2;
        window = testing::screenshotWindow(stage, 1280, 720);
        CommonManager::instance().setAssetManager(&baked);
        CommonManager::instance().setFlumpAnimation(&flump);
        std::vector<std::string> folders;
        for (const char* folder :
             {"panels/common", "panels/cutscenes", "panels/dailyRewards", "panels/credits", "common"})
            folders.push_back(kContent + "/assets/2x/" + folder);
        folders.push_back(kContent + "/assets/2x/fonts");
        folders.push_back(kContent + "/assets/config/credits/credits.xml");
        bool loaded = false;
        // The credits document is announced as encrypted, by its name without the extension,
        // before its file is put in the queue.
        baked.setEncryptedXMLNames({"credits"});
        baked.enqueue(folders);
        // The flag stays set once a ratio of 1 has been seen. It is a local variable, so the loop
        // below drives the loading from inside this constructor, for at most 3000 steps of 1 ms.
        baked.loadQueue([&](double ratio) { loaded = loaded || ratio >= 1; });
        for (int i = 0; i < 3000 && !loaded; ++i) runtime.advance(1);
        EXPECT_TRUE(loaded);
    }
    ~StoryScreenshot() override {
        if (shot) SDL_FreeSurface(shot);
        // The turn comes first, while baked and flump are still installed, so whatever it runs can
        // still reach them. Then both are taken out of the manager, because they go with this
        // fixture, and the assets of the base fixture are put back.
        turn();
        flump.destroy();
        CommonManager::instance().setFlumpAnimation(nullptr);
        CommonManager::instance().setAssetManager(&assets);
    }
    void run(int ms) {
        // Time moves in whole steps of 16 ms and is rounded up: run(100) makes 7 steps, which is
        // 112 ms.
        for (int t = 0; t < ms; t += 16) runtime.advance(16);
    }
    // The fixture owns the picture and frees it at the next capture, so a returned pointer is good
    // until then. A failed capture returns null and writes no file, which is why callers assert on
    // the result before they read pixels.
    SDL_Surface* capture(const std::string& name) {
        if (shot) SDL_FreeSurface(shot);
        shot = window->capture();
        if (shot) IMG_SavePNG(shot, (kContent + "/../screens-" + name + ".png").c_str());
        return shot;
    }
};

TEST_F(StoryScreenshot, ThePageInTheMiddleIsBrightAndTheStripFadesAtTheTop) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(baked.hasAtlas(CutscenesPanel::ATLAS));
    auto story = std::make_shared<CutscenesPanel>(true, true);
    panels.addPopUp(story, true, false);
    run(500);
    ASSERT_NE(story->strip(), nullptr);
    tap(640, 360);
    run(600);
    ASSERT_NE(capture("cutscenes-page"), nullptr);
    // The page in the middle row (167..553) ends in its paper caption bar; the row above is dimmed
    // by the gradient, and the stage's top edge is the gradient's dark.
    const std::uint32_t caption = pixelAt(shot, 60, 530);
    EXPECT_TRUE(near(caption, 0xFFF3E2B4, 30)) << std::hex << caption;
    const std::uint32_t above = pixelAt(shot, 60, 140);
    const std::uint32_t top = pixelAt(shot, 60, 3);
    // A caption of exactly the expected colour has a brightness of 649, so the row above must stay
    // under 549; the limit of 150 for the top edge is less than a quarter of the caption's.
    EXPECT_LT(brightness(above), brightness(caption) - 100) << std::hex << above;
    EXPECT_LT(brightness(top), 150) << std::hex << top;

    // One tap was made before the first picture, so six more make the seven that reach the last of
    // the eight pages.
    for (int i = 1; i < 7; ++i) {
        tap(640, 360);
        run(100);
    }
    ASSERT_NE(story->playButton(), nullptr);
    run(500);
    ASSERT_NE(capture("cutscenes-last-page"), nullptr);
    // The bounds are in stage units but are used directly as pixel positions, which relies on the
    // window showing one pixel per unit.
    const auto play = story->playButton()->getBounds(stage.get());
    EXPECT_GT(shareNear(shot, play, 0xFFE2631B, 30) + shareNear(shot, play, 0xFFF5892F, 30), 0.3)
        << "the orange Play button at the bottom";
}

TEST_F(StoryScreenshot, TheFirstRunShowsTheCagedNinjaInTheMiddle) {
    ASSERT_NE(window, nullptr);
    auto story = std::make_shared<CutscenesPanel>(false, true);
    panels.addPopUp(story, true, false);
    run(500);
    ASSERT_NE(story->introMovie(), nullptr) << "the intro's idle loop plays";
    ASSERT_NE(capture("cutscenes-intro"), nullptr);
    const platform::Rectangle middle(440, 60, 400, 600);
    // The box has 400 * 600 = 240000 pixels, so the bars need more than 2400 of them and the suit
    // more than 1200. The suit's tolerance of 12 is narrower, to keep other dark colours from
    // counting. At the side, fewer than 216 of 216000 pixels may have the colour of the bars.
    EXPECT_GT(shareNear(shot, middle, 0xFFB9B3C8, 30), 0.01) << "the cage's bars";
    EXPECT_GT(shareNear(shot, middle, 0xFF14121F, 12), 0.005) << "the ninja's black suit";
    EXPECT_LT(shareNear(shot, platform::Rectangle(0, 0, 300, 720), 0xFFB9B3C8, 30), 0.001) << "nothing at the sides";
}

// Five days of coins, the fifth with two rage levels too.
std::vector<AwardConfig> fiveDays() {
    std::vector<AwardConfig> days(5);
    for (int d = 0; d < 5; ++d) {
        // The index starts at 0 and the day at 1: days[0] is day 1 with 10 coins, days[4] is day 5
        // with 50.
        days[static_cast<std::size_t>(d)].day = d + 1;
        days[static_cast<std::size_t>(d)].itemsList = {AwardItem("currency-soft", 10 * (d + 1))};
    }
    days[4].itemsList.emplace_back("rage-level", 2);
    return days;
}

TEST_F(StoryScreenshot, TheDailyRewardTicksTheDaysBeforeTodayAndLightsToday) {
    ASSERT_NE(window, nullptr);
    auto panel = std::make_shared<daily::DailyRewardsPanel>(3, fiveDays());
    panels.addPopUp(panel, true, false);
    // Four seconds let today's fill and its tick movie finish, as the checks below expect both at
    // rest.
    run(4000);
    ASSERT_NE(capture("daily-reward"), nullptr);
    const auto& tiles = panel->row()->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    auto corner = [&](int i) {
        auto b = tiles[static_cast<std::size_t>(i)]->getBounds(stage.get());
        // Near the left edge, half-way down: clear of the rounded corners, the coins and the value at any scale.
        return pixelAt(shot, static_cast<int>(b.x + b.width * 0.1), static_cast<int>(b.y + b.height * 0.55));
    };
    // Tile i shows day i + 1. With day 3 as today, index 0 is a day already past, index 2 is today
    // and index 3 is still to come.
    EXPECT_TRUE(near(corner(0), 0xFFE0A83A, 30)) << "day 1 is lit: " << std::hex << corner(0);
    EXPECT_TRUE(near(corner(2), 0xFFE0A83A, 30)) << "today is lit once its fill has run: " << std::hex << corner(2);
    EXPECT_TRUE(near(corner(3), 0xFF4A3A80, 30)) << "day 4 waits: " << std::hex << corner(3);
    auto tick = tiles[0]->tick()->getBounds(stage.get());
    EXPECT_GT(shareNear(shot, tick, 0xFF6AE07A, 30), 0.1) << "day 1's tick";
    ASSERT_NE(tiles[2]->animation(), nullptr);
    EXPECT_GT(shareNear(shot, tiles[2]->animation()->getBounds(stage.get()), 0xFF6AE07A, 30), 0.015)
        << "today's tick movie rests on its last frame";
}

TEST_F(StoryScreenshot, OnTheFifthDayTheChestStandsAloneOnTheCard) {
    ASSERT_NE(window, nullptr);
    auto panel = std::make_shared<daily::DailyRewardsPanel>(5, fiveDays());
    panels.addPopUp(panel, true, false);
    run(600);
    const auto& tiles = panel->row()->tiles();
    ASSERT_EQ(tiles.size(), 5u);
    // The place of the first tile is noted now, before the longer run after which the tiles are
    // expected to be gone; the picture is then searched at that same place.
    const auto first = tiles[0]->getBounds(stage.get());
    run(1500);
    ASSERT_NE(capture("daily-reward-chest"), nullptr);
    ASSERT_NE(tiles[4]->animation(), nullptr);
    EXPECT_GT(shareNear(shot, tiles[4]->animation()->getBounds(stage.get()), 0xFFC8901E, 30), 0.02)
        << "the chest's gold band";
    // This is the lower half of the noted tile, 4 pixels in from the sides and the bottom. The lit
    // and the waiting colour are added up, so a tile left behind in either state is found.
    const platform::Rectangle where(first.x + 4, first.y + first.height / 2, first.width - 8, first.height / 2 - 4);
    EXPECT_LT(shareNear(shot, where, 0xFFE0A83A, 30) + shareNear(shot, where, 0xFF4A3A80, 30), 0.05)
        << "the tiles have gone";
}

// Every coin value the shipped cycle can give on days 1 to 4 shows whole in its tile's label, in the
// baked font: a third digit does not fit the label and would be cut off ("100" read as "10").
TEST_F(StoryScreenshot, EveryCoinValueOfTheShippedCycleFitsItsDayLabel) {
    pugi::xml_document config;
    // The two ".." steps are resolved in the text of the path, without asking the disk:
    // x/tests/fixtures/../../content becomes x/content.
    const auto file =
        (std::filesystem::path(QUORVALE_TEST_FIXTURES) / ".." / ".." / "content" / "config" / "gameConfig.xml")
            .lexically_normal();
    ASSERT_TRUE(config.load_file(file.c_str()));
    std::vector<AwardConfig> days;
    for (pugi::xml_node day : config.document_element().child("dailyRewards").children("day")) {
        const int id = day.attribute("id").as_int();
        if (id == daily::TitleIcon::DAY_5) continue;  // the chest tile has no value label
        std::vector<int> values;
        for (pugi::xml_node item : day.child("original").children("item"))
            if (std::string(item.attribute("key").value()) == "currency-soft")
                values.push_back(item.attribute("value").as_int());
        // Here the key stands on the group and its children are the possible values, while in the
        // original part key and value stand on the same item.
        for (pugi::xml_node group : day.child("random").children("items"))
            if (std::string(group.attribute("key").value()) == "currency-soft")
                for (pugi::xml_node option : group.children()) values.push_back(option.attribute("value").as_int());
        for (int value : values) {
            // Each value becomes a day of its own, so a day with several possible values is
            // checked once for each of them.
            AwardConfig one;
            one.day = id;
            one.itemsList = {AwardItem("currency-soft", value)};
            days.push_back(one);
        }
    }
    // Without this check a configuration that yields no values would pass, as the loop below would
    // have nothing to test.
    ASSERT_FALSE(days.empty());
    for (const auto& one : days) {
        auto tile = std::make_shared<daily::TitleIcon>(one, 0, 1.0, nullptr);
        tile->initialize();
        const auto& label = tile->valueLabel();
        ASSERT_NE(label, nullptr);
        const std::string digits = std::to_string(one.itemsList.front().value());
        ASSERT_EQ(label->text(), digits);
        // The same digits in the same font and size, but without the label's box, give their full
        // width. The label must measure exactly as much, so a digit that is cut off or wrapped
        // shows as a difference.
        platform::TextField unbounded(0, 0, digits, label->fontName(), label->fontSize());
        // With a font that is not loaded both widths could be 0 and would agree, so a real width
        // is demanded first.
        ASSERT_GT(unbounded.textBounds().width, 0.0) << "the baked font is loaded";
        EXPECT_EQ(label->numLines(), 1) << "day " << one.day << ": " << digits;
        EXPECT_DOUBLE_EQ(label->textBounds().width, unbounded.textBounds().width)
            << "day " << one.day << ": " << digits;
        // No panel holds this tile, so the test initializes and destroys it itself.
        tile->destroy();
    }
}

TEST_F(StoryScreenshot, TheCreditsShowTheLogoAndTheNamesOverTheTiledSheet) {
    ASSERT_NE(window, nullptr);
    ASSERT_NE(baked.getConfigXML(CreditsPanel::CONFIG), nullptr);
    auto credits = std::make_shared<CreditsPanel>();
    panels.addPopUp(credits, true, false);
    // So little of the 35 s scroll has passed after this that the logo is still within the top 200
    // rows and the first name is in view.
    run(100);
    ASSERT_FALSE(credits->renderers().empty());
    ASSERT_NE(capture("credits"), nullptr);
    EXPECT_GT(shareNear(shot, platform::Rectangle(0, 0, 1280, 200), 0xFFFFD23C, 40), 0.01) << "the gold logo";
    const auto& names = credits->renderers().front()->names();
    ASSERT_FALSE(names.empty());
    EXPECT_GT(shareNear(shot, names.front()->getBounds(stage.get()), 0xFFFFEAB0, 40), 0.05) << "the first name";
    EXPECT_TRUE(near(pixelAt(shot, 4, 700), 0xFF2A1D5C, 20))
        << "the sheet's tile reaches the bottom: " << std::hex << pixelAt(shot, 4, 700);
}

}  // namespace
}  // namespace quorvale
