/*
 * Opens the daily rewards panel on a chosen day of a test cycle, answers its movie requests by
 * hand and moves the clock in steps to check tiles, chest, sounds and close button along the way.
 * The helpers build the reward list, openDay() shows the panel, and playTheReward() delivers the
 * movies and lets the sequence finish. Requests, sounds and closes pile up in the fixture during a
 * test, so a test that opens several panels closes one before the next and clears what it counts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "../cutscenes/StoryTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/TextField.hpp"
#include "screens/daily/ConteinerRewardsIcon.hpp"
#include "screens/daily/DailyRewardsPanel.hpp"
#include "screens/daily/TitleIcon.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {
namespace {

using daily::DailyRewardsPanel;
using daily::TitleIcon;

AwardConfig day(int id, std::vector<AwardItem> items) {
    AwardConfig config;
    config.day = id;
    config.itemsList = std::move(items);
    return config;
}

const AwardItem coins(int n) { return AwardItem("currency-soft", n); }
const AwardItem rage(int n) { return AwardItem("rage-level", n); }

// The shipped cycle's shape: coins, coins, rage then coins, coins, coins and rage on the chest day.
std::vector<AwardConfig> cycle() {
    // Day 3 lists rage before its coins, so tests on it also show that coins are found behind
    // another item. Tests index the list by day minus one: days[4] is day 5.
    return {day(1, {coins(30)}), day(2, {coins(60)}), day(3, {rage(1), coins(50)}), day(4, {coins(90)}),
            day(5, {coins(150), rage(2)})};
}

struct DailyRewards : testing::StoryFixture, ::testing::Test {
    DailyRewards() {
        color("daily_rewards_disabled", 52, 69, 0xFF4A3A80);
        color("daily_rewards_enabled", 52, 69, 0xFFE0A83A);
        color("daily_rewards_day1-4_disabled", 28, 24, 0xFFFFD23C);
        color("daily_rewards_check", 30, 24, 0xFF6AE07A);
        color("daily_rewards_divider", 4, 60, 0xFF2A1D5C);
        color("daily_rewards_line", 40, 4, 0xFFFFD23C);
        color("daily_rewards_numberBaseDisabled", 30, 18, 0xFF2A1D5C);
        for (int d = 1; d <= 5; ++d)
            color("daily_rewards_number_" + std::to_string(d) + "_disabled", 12, 12, 0xFFFFFFFF);
        color("daily_rewards_coinSmall", 14, 14, 0xFFFFD23C);
        color("dailyRewards_btn_next_normal", 56, 56, 0xFF3FBF5A);
        color("daily_rewards_vevad", 150, 90, 0xFF14121F);
        color("panel_background", 600, 420, 0xFF8A4F24);  // the shipped card's size: fitted by 2/3
    }
    std::shared_ptr<DailyRewardsPanel> openDay(int today, std::vector<AwardConfig> days = cycle()) {
        return open(std::make_shared<DailyRewardsPanel>(today, std::move(days)));
    }
    const std::vector<std::shared_ptr<TitleIcon>>& tiles(const DailyRewardsPanel& panel) {
        return panel.row()->tiles();
    }
    // Counts since the start of the test or the last clear of the list, so a loop that expects the
    // same number on each pass has to clear it.
    int count(const std::string& sound) const {
        return static_cast<int>(std::count(screenSounds.played.begin(), screenSounds.played.end(), sound));
    }
    // The movies answered, then the fill, the movie and the badge's whole run.
    void playTheReward() {
        // The answer comes before the wait: time spent while the request is still open cannot
        // advance a movie that has not arrived.
        flump.answer();
        run(3000);
    }
};

TEST_F(DailyRewards, CollectedDaysAreTickedTodayPlaysAndLaterDaysWait) {
    for (int today : {1, 3, 4}) {
        SCOPED_TRACE(today);
        auto panel = openDay(today);
        const auto& row = tiles(*panel);
        ASSERT_EQ(row.size(), 5u);
        // The loop stops at 4 because the fifth tile is the chest. With today at 3, days 1 and 2
        // must carry a tick and a back fill, day 3 is selected and day 4 has none of these.
        for (int d = 1; d <= 4; ++d) {
            const auto& tile = row[static_cast<std::size_t>(d - 1)];
            EXPECT_EQ(tile->tick() != nullptr, d < today) << "day " << d;
            EXPECT_EQ(tile->backFill()->visible(), d < today) << "day " << d;
            EXPECT_EQ(tile->isSelected(), d == today);
        }
        auto asked = flump.asked(TitleIcon::ANIMATION_LIBRARY_ID);
        EXPECT_EQ(asked.size(), 1u) << "only today asks for the tick";
        playTheReward();
        const auto& now = row[static_cast<std::size_t>(today - 1)];
        ASSERT_NE(now->animation(), nullptr);
        EXPECT_EQ(now->animation()->parent(), panel->row().get()) << "the movie plays in the row";
        EXPECT_EQ(now->animation()->frame(), now->animation()->numFrames() - 1) << "it rests on its last frame";
        EXPECT_FALSE(now->coin()->visible());
        ASSERT_NE(now->badge(), nullptr) << "a day with coins pops its badge";
        EXPECT_NE(row[4]->animation(), nullptr);
        EXPECT_FALSE(row[4]->animation()->isPlaying()) << "the chest of a later day stands still";
        EXPECT_TRUE(panel->row()->linesVisible());
        EXPECT_EQ(count(TitleIcon::SOUND), 1);
        // Without this clear and that of the requests below, the second pass would count two
        // sounds and two tick requests where one is expected. The run after the key lets the
        // closing finish before another panel opens.
        screenSounds.played.clear();
        backKey();
        run(1000);
        turn();
        flump.requests.clear();
    }
}

TEST_F(DailyRewards, TheValueLabelShowsTheDaysCoinsWhateverOrderItsItemsCome) {
    // The label takes the first coin item: 40 and 70 give 40, not 110, and rage in front of the
    // coins is passed over. With no coin item the label is empty and no badge appears.
    const struct {
        std::vector<AwardItem> items;
        std::string label;
        bool badge;
    } cases[] = {{{coins(30)}, "30", true},
                 {{rage(1), coins(50)}, "50", true},
                 {{rage(2)}, "", false},
                 {{}, "", false},
                 {{coins(40), coins(70)}, "40", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label.empty() ? "no coins" : c.label);
        auto panel = openDay(1, {day(1, c.items), day(2, {coins(10)})});
        const auto& tile = tiles(*panel).front();
        EXPECT_EQ(tile->valueLabel()->text(), c.label);
        playTheReward();
        EXPECT_EQ(tile->badge() != nullptr, c.badge);
        backKey();
        run(1000);
        turn();
    }
}

TEST_F(DailyRewards, OnTheFifthDayTheChestStandsAloneAndAsksForItsRageCount) {
    // The rage count ends the movie's name: rage(2) asks for dailyawardsChest2, and a list without
    // rage, even an empty one, asks for dailyawardsChest0.
    const struct {
        std::vector<AwardItem> items;
        std::string movie;
    } cases[] = {
        {{coins(150), rage(2)}, "dailyawardsChest2"}, {{coins(150)}, "dailyawardsChest0"}, {{}, "dailyawardsChest0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.movie);
        auto days = cycle();
        days[4].itemsList = c.items;
        auto panel = openDay(5, days);
        EXPECT_EQ(flump.asked(TitleIcon::ANIMATION_LIBRARY_CHEST_ID), std::vector<std::string>{c.movie});
        flump.answer();
        const auto& chest = tiles(*panel)[4];
        ASSERT_NE(chest->animation(), nullptr);
        const double x0 = chest->animation()->x();
        EXPECT_DOUBLE_EQ(x0, 2 * TitleIcon::TILE_WIDTH());
        run(520);
        // The chest's own tile is hidden with the others while its movie stays visible, so the
        // movie must not depend on the tile being shown.
        for (const auto& tile : tiles(*panel)) EXPECT_FALSE(tile->visible());
        EXPECT_FALSE(panel->row()->linesVisible());
        EXPECT_TRUE(chest->animation()->visible());
        run(600);
        EXPECT_NEAR(chest->animation()->x(), x0 - chest->animation()->width() / 6, 1.0);
        run(1000);
        EXPECT_EQ(chest->badge() != nullptr, !c.items.empty());
        backKey();
        run(1000);
        turn();
        flump.requests.clear();
    }
}

TEST_F(DailyRewards, AChestListedFirstIsStillTheChestAtItsPlace) {
    // The list order is 5, 1, 2. Tiles keep that order, so row[0] is the chest and row[1] is day
    // 1, but the chest's movie is placed by its day, at the same two tile widths as when it is
    // listed last.
    auto panel = openDay(2, {day(5, {rage(1)}), day(1, {coins(10)}), day(2, {coins(20)})});
    flump.answer();
    const auto& row = tiles(*panel);
    EXPECT_EQ(flump.asked(TitleIcon::ANIMATION_LIBRARY_CHEST_ID), std::vector<std::string>{"dailyawardsChest1"});
    ASSERT_NE(row[0]->animation(), nullptr);
    EXPECT_DOUBLE_EQ(row[0]->animation()->x(), 2 * TitleIcon::TILE_WIDTH());
    EXPECT_NE(row[1]->tick(), nullptr) << "day 1 comes before today";
}

TEST_F(DailyRewards, ADayMatchingNoTileAnimatesNothing) {
    // Both listed days lie before day 4, so both are ticked and neither is today; the tick movie
    // is not even requested.
    auto panel = openDay(4, {day(1, {coins(10)}), day(2, {coins(20)})});
    flump.answer();
    run(2000);
    for (const auto& tile : tiles(*panel)) EXPECT_NE(tile->tick(), nullptr);
    EXPECT_TRUE(flump.asked(TitleIcon::ANIMATION_LIBRARY_ID).empty());
    EXPECT_EQ(count(TitleIcon::SOUND), 0);
}

TEST_F(DailyRewards, MissingLibrariesLeaveTheTilesStillAndTheScreenOpensAndCloses) {
    flump.mode = testing::StoryFlump::Mode::Missing;
    auto panel = openDay(3);
    run(3000);
    EXPECT_EQ(tiles(*panel)[2]->animation(), nullptr);
    EXPECT_EQ(count(TitleIcon::SOUND), 0);
    // The coin is hidden once a movie has played in its place, so without a movie it has to stay
    // in view.
    EXPECT_TRUE(tiles(*panel)[2]->coin()->visible());
    ASSERT_NE(panel->closeButton(), nullptr);
    tapOn(*panel->closeButton());
    run(600);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_FALSE(closes.front().has_value());
}

TEST_F(DailyRewards, TheCloseButtonPopsInAfterTwoSecondsAndAnEarlyCloseCancelsThePop) {
    auto panel = openDay(1);  // open() has let 1 s pass
    ASSERT_NE(panel->closeButton(), nullptr);
    EXPECT_FALSE(panel->closeButton()->visible());
    // With the first second this makes 1.8 s, still hidden. The next 300 ms reach 2.1 s, past the
    // two-second mark, and another 500 ms bring the button to its full scale.
    run(800);
    EXPECT_FALSE(panel->closeButton()->visible());
    run(300);
    EXPECT_TRUE(panel->closeButton()->visible());
    run(500);
    EXPECT_NEAR(panel->closeButton()->scaleX(), panel->originalScale(), 1e-9);
    backKey();
    run(1000);
    turn();

    closes.clear();
    // Added by hand instead of through open(), which would let a second pass and so finish the
    // rise that this test has to interrupt.
    auto early = std::make_shared<DailyRewardsPanel>(1, cycle());
    watch(*early, {});
    panels.addPopUp(early, true, false);
    run(100);  // still rising
    EXPECT_TRUE(backKey());
    EXPECT_TRUE(closes.empty()) << "the close waits for the opening";
    run(1000);
    ASSERT_EQ(closes.size(), 1u);
    turn();
    EXPECT_TRUE(early->isDisposed());
    run(3000);  // the button's pop would be due now: it was cancelled with the transition
    // One close sound for each of the two panels; the sound list was not cleared between them.
    EXPECT_EQ(count(DailyRewardsPanel::CLOSE_SOUND), 2);
}

TEST_F(DailyRewards, DisposalReleasesTheFolderAndBothLibraries) {
    auto panel = openDay(2);
    playTheReward();
    backKey();
    run(1000);
    turn();
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_NE(std::find(flump.disposed.begin(), flump.disposed.end(), TitleIcon::ANIMATION_LIBRARY_ID),
              flump.disposed.end());
    EXPECT_NE(std::find(flump.disposed.begin(), flump.disposed.end(), TitleIcon::ANIMATION_LIBRARY_CHEST_ID),
              flump.disposed.end());
    EXPECT_EQ(storyAssets.removedAtlases, std::vector<std::string>{DailyRewardsPanel::ATLAS});
    EXPECT_EQ(flump.moviesAlive(), 0u);
}

}  // namespace
}  // namespace quorvale
