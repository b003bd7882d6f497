/*
 * Follows the credits from their XML to the close of the panel: reading the sections, working out
 * the scroll range, stacking the blocks, scrolling by itself or by finger, and closing. The
 * Credits fixture supplies pictures of known sizes and a generated document, so the expected
 * positions can be worked out by hand. The document is put into the asset manager before the panel
 * is opened.
 */
#include <gtest/gtest.h>

#include "StoryTestSupport.hpp"
#include "platform/display/TextField.hpp"
#include "screens/cutscenes/CreditsPanel.hpp"
#include "screens/cutscenes/CreditsPanelRenderer.hpp"
#include "toolkit/buttons/Button.hpp"

namespace quorvale {
namespace {

using testing::StoryFixture;

TEST(CreditsFile, SectionsAndNamesAreReadInOrderAndEverythingElseIsIgnored) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<credits>
      <title text="ignored"/>
      <section img="a" extra="x"><person name="Ann"/><note/><person name="Bo"/></section>
      <section img="b"/>
      <section><person name="Cy"/></section>
    </credits>)"));
    const auto sections = CreditsSectionData::read(&doc);
    ASSERT_EQ(sections.size(), 3u);
    EXPECT_EQ(sections[0].sectionImg, "a");
    EXPECT_EQ(sections[0].sectionPersons, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_TRUE(sections[1].sectionPersons.empty());
    // A section without an img reads as an empty string and a section without persons is still
    // kept, so the indexes match the order of the sections in the document.
    EXPECT_EQ(sections[2].sectionImg, "");
    EXPECT_EQ(sections[2].sectionPersons, (std::vector<std::string>{"Cy"}));
    EXPECT_TRUE(CreditsSectionData::read(nullptr).empty());
}

TEST(CreditsRange, TheSheetScrollsOnlyAsFarAsItIsTallerThanTheStage) {
    // A sheet taller than the stage may rise by the difference plus the logo value: 2000 - 600 +
    // 50 gives -1450 and 650 - 600 + 50 gives -100. Sheets of 550 and 300 on a stage of 600 give
    // 0.
    const struct {
        double sheet, stage, logo, minPos;
    } cases[] = {{2000, 600, 50, -1450}, {650, 600, 50, -100}, {550, 600, 50, 0}, {300, 600, 50, 0}, {600, 600, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(CreditsPanel::minPosFor(c.sheet, c.stage, c.logo), c.minPos) << c.sheet;
    }
}

struct Credits : StoryFixture, ::testing::Test {
    Credits() {
        color("credits_logo", 100, 40, 0xFFFFD23C);
        color("credits_background", 200, 100, 0xFF2A1D5C);
        color("icon_a", 60, 30, 0xFF3F2F86);
        color("icon_b", 40, 70, 0xFF3F2F86);
    }
    std::shared_ptr<CreditsPanel> openCredits(int names) {
        // The count goes into the first section alone. The second section is a bare picture and
        // the third has one person, so three blocks come out whatever the count is.
        std::string markup = "<credits><section img='icon_a'>";
        for (int i = 0; i < names; ++i) markup += "<person name='Name " + std::to_string(i) + "'/>";
        markup += "</section><section img='icon_b'/><section img='icon_a'><person name='Last'/></section></credits>";
        storyAssets.add("credits", markup);
        return open(std::make_shared<CreditsPanel>());
    }
};

TEST_F(Credits, BlocksStackUnderTheLogoFiveUnitsApartAndTheSheetFillsTheStageWidth) {
    auto credits = openCredits(3);
    ASSERT_EQ(credits->renderers().size(), 3u);
    const auto& blocks = credits->renderers();
    // The logo is 40 tall, which puts the first block at 10 + 40 + 5 = 55. Three names of 20
    // outgrow the 30 of icon_a, so the second is at 55 + 60 + 5 = 120, and the 70 of icon_b puts
    // the third at 120 + 70 + 5 = 195.
    EXPECT_DOUBLE_EQ(blocks[0]->y(), 10 + 40 + 5);
    EXPECT_DOUBLE_EQ(blocks[1]->y(), blocks[0]->y() + 3 * 20 + 5) << "three names are taller than the picture";
    EXPECT_DOUBLE_EQ(blocks[2]->y(), blocks[1]->y() + 70 + 5) << "a section without names is its picture";
    EXPECT_DOUBLE_EQ(blocks[0]->shiftX(), -60);
    ASSERT_EQ(blocks[0]->names().size(), 3u);
    EXPECT_EQ(blocks[0]->names()[1]->text(), "Name 1");
    // The tile is 200 wide and the stage 400, so the scale is 2.
    EXPECT_DOUBLE_EQ(credits->sheet()->scaleX(), kStageWidth / 200);
    EXPECT_DOUBLE_EQ(credits->maxPos(), 0);
}

TEST_F(Credits, WithoutATouchTheSheetScrollsAtOneSpeedAndRestsAtTheEndAfter35Seconds) {
    auto credits = openCredits(40);  // open() has let 1 s pass
    const double end = credits->minPos();
    ASSERT_LT(end, 0);
    // Together with the second spent in open(), this makes 17.5 s, half of the 35 s; the 17500 ms
    // after it complete the scroll.
    run(16500);
    EXPECT_NEAR(credits->sheet()->y(), end / 2, 2.0) << "linear";
    run(17500);
    EXPECT_NEAR(credits->sheet()->y(), end, 0.01);
    run(10000);
    EXPECT_NEAR(credits->sheet()->y(), end, 0.01) << "it does not loop";
    EXPECT_FALSE(credits->autoScrolling());
}

TEST_F(Credits, ASwipeStopsTheAutoScrollForGoodAndTheSheetStaysInItsRange) {
    auto credits = openCredits(10);
    runtime.advance(1000);
    // A drag downwards: the sheet follows it back towards its top, then a fast throw past the top.
    touch(platform::TouchPhase::BEGAN, 200, 100);
    for (int i = 1; i <= 5; ++i) {
        touch(platform::TouchPhase::MOVED, 200, 100 + 10 * i);
        frames(1);
    }
    EXPECT_FALSE(credits->autoScrolling());
    touch(platform::TouchPhase::ENDED, 200, 150);
    runtime.advance(1000);
    // The position is read after a second, when the throw has come to rest, and then compared
    // exactly ten seconds later, so even a slow drift would show.
    const double rested = credits->sheet()->y();
    EXPECT_LE(rested, credits->maxPos());
    EXPECT_GE(rested, credits->minPos());
    runtime.advance(10000);
    EXPECT_DOUBLE_EQ(credits->sheet()->y(), rested) << "the auto-scroll never resumes";
    // A long drag upwards stops at the bottom of the range.
    touch(platform::TouchPhase::BEGAN, 200, 290);
    // Thirty moves of 9 take the finger from 290 to 20, which is where the ENDED touch is then
    // given.
    for (int i = 1; i <= 30; ++i) {
        touch(platform::TouchPhase::MOVED, 200, 290 - 9 * i);
        frames(1);
    }
    touch(platform::TouchPhase::ENDED, 200, 20);
    runtime.advance(1000);
    EXPECT_DOUBLE_EQ(credits->sheet()->y(), credits->minPos());
}

TEST_F(Credits, AShortSheetDoesNotMoveAndAMissingBackgroundStillBuilds) {
    storyAssets.textures["credits_background"] = platform::Texture::fromColor(800, 100, 0xFF2A1D5C);
    auto shortSheet = openCredits(1);  // scaled by a half: shorter than the stage
    EXPECT_DOUBLE_EQ(shortSheet->minPos(), 0);
    run(36000);
    EXPECT_DOUBLE_EQ(shortSheet->sheet()->y(), 0);
    // The short panel is closed and its turn run before the texture is erased, so the second panel
    // is opened on its own.
    backKey();
    turn();

    storyAssets.textures.erase("credits_background");
    auto bare = openCredits(1);
    EXPECT_NEAR(bare->sheet()->width(), kStageWidth, 1.0) << "without the tile the sheet's own width fills the stage";
    run(36000);
    // The height of this sheet is not fixed by the test, so the check is written to hold for a
    // range of 0 as well as for a negative one.
    EXPECT_DOUBLE_EQ(bare->sheet()->y(), bare->minPos());
    EXPECT_LE(bare->minPos(), 0);
}

TEST_F(Credits, TheCloseButtonTheBackKeyAndTheBackdropCloseWithNoData) {
    for (const std::string how : {"button", "back key", "backdrop"}) {
        SCOPED_TRACE(how);
        closes.clear();
        storyAssets.removedAtlases.clear();
        auto credits = openCredits(40);
        if (how == "button") {
            ASSERT_NE(credits->closeButton(), nullptr);
            tapOn(*credits->closeButton());
        } else if (how == "back key") {
            EXPECT_TRUE(backKey());
        } else {
            credits->sheet()->setVisible(false);  // the backdrop shows where the sheet leaves it
            tap(5, 5);
        }
        ASSERT_EQ(closes.size(), 1u);
        EXPECT_FALSE(closes.front().has_value());
        turn();
        EXPECT_TRUE(credits->isDisposed());
        // Comparing the whole list means that a second release of the atlas, or the release of
        // another one, fails too.
        EXPECT_EQ(storyAssets.removedAtlases, std::vector<std::string>{CreditsPanel::ATLAS});
    }
}

}  // namespace
}  // namespace quorvale
