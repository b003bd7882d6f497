/*
 * Checks how the stars bar turns a score into filled meters and landing stars. show() says how
 * many stars were earned and how many rages go with them, updateScore() gives the score, and the
 * fixture's clock then runs the animation. The first test checks the fill arithmetic alone; the
 * others stop the clock at chosen moments and look at widths, visibility and the sounds played so
 * far.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ResultsTestSupport.hpp"
#include "platform/display/MovieClip.hpp"
#include "screens/results/StarsBar.hpp"

namespace quorvale {
namespace {

// Sets just the score of each star; rewards and the rest stay at their defaults.
std::vector<engine::StarConfig> thresholds(std::initializer_list<int> scores) {
    std::vector<engine::StarConfig> stars;
    for (int score : scores) {
        engine::StarConfig star;
        star.scoreForObtain = score;
        stars.push_back(star);
    }
    return stars;
}

struct StarsBarTest : testing::ResultsFixture, ::testing::Test {
    std::shared_ptr<StarsBar> bar(std::initializer_list<int> scores) {
        auto b = StarsBar::make(200, thresholds(scores));
        stage->addChild(b);
        return b;
    }
    std::vector<std::string> played() const { return screenSounds.played; }
};

// The width is the share of the way from the previous threshold to this one, cut to 0 and the
// meter's width: 150 between 100 and 200 gives 50 / 100 * 20 = 10. Equal thresholds leave a span
// of 0, so there the meter is either full or empty, depending on whether the value has reached the
// threshold.
TEST_F(StarsBarTest, TheMeterFillsInProportionAndNeverDividesByZero) {
    const struct {
        double value, from, threshold, expected;
        const char* what;
    } cases[] = {
        {50, 0, 100, 10, "half way to the first star"},         {100, 0, 100, 20, "exactly at the threshold: full"},
        {150, 100, 200, 10, "half way from the previous star"}, {900, 100, 200, 20, "above: cut to the meter"},
        {50, 100, 200, 0, "below the previous star: no fill"},  {200, 200, 200, 20, "equal thresholds, reached"},
        {150, 200, 200, 0, "equal thresholds, not reached"},    {0, 0, 0, 20, "a first threshold of 0"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(StarBarRenderer::fillWidth(c.value, c.from, c.threshold, 20), c.expected) << c.what;
    }
}

TEST_F(StarsBarTest, StarsFillOneAfterTheOtherAndTheEarnedOnesLandWithTheirSounds) {
    auto b = bar({100, 200, 400});
    // Two stars earned, one of them with rage. The score of 300 lies above 200 and half way to
    // 400, so the third meter stops at (300 - 200) / (400 - 200) * 20 = 10.
    b->show(2, 1);
    b->updateScore(300);
    const auto& stars = b->stars();
    ASSERT_EQ(stars.size(), 3u);
    // The clock is cumulative: each play() goes on from the last, and the times noted beside the
    // calls are totals.
    play(260);
    EXPECT_GT(stars[0]->shownFillWidth(), 0.0);
    EXPECT_LT(stars[0]->shownFillWidth(), 20.0);
    EXPECT_EQ(stars[1]->shownFillWidth(), 0.0) << "the second waits for the first";
    play(300);  // 0.56 s
    EXPECT_DOUBLE_EQ(stars[0]->shownFillWidth(), 20.0);
    EXPECT_EQ(played(), std::vector<std::string>{"gainStar1"});
    EXPECT_TRUE(stars[0]->enabledStar()->visible());
    play(200);  // 0.76 s
    EXPECT_TRUE(stars[0]->landed());
    EXPECT_DOUBLE_EQ(stars[0]->enabledStar()->scaleX(), 1.0);
    EXPECT_EQ(stars[0]->rageAnimation(), nullptr);
    play(300);  // 1.06 s: the second (the rage star) lands in fire
    EXPECT_EQ(played(), (std::vector<std::string>{"gainStar1", "gainStar2", "starGainRage"}));
    ASSERT_NE(stars[1]->rageAnimation(), nullptr);
    EXPECT_EQ(stars[1]->rageAnimation()->numFrames(), 3);
    EXPECT_FALSE(stars[1]->rageAnimation()->loop());
    play(800);  // 1.86 s: the third filled half way and stays dim
    EXPECT_DOUBLE_EQ(stars[2]->shownFillWidth(), 10.0);
    EXPECT_FALSE(stars[2]->enabledStar()->visible());
    EXPECT_EQ(played().size(), 3u);
}

TEST_F(StarsBarTest, OnlyTheSecondEarnedStarBurstsInRageFire) {
    // {1, 1} has a rage but no second star, {3, 0} a second star but no rage; neither burns. {3,
    // 2} shows that a second rage does not set the third star on fire.
    const struct {
        int stars, rages;
        bool fire;
    } cases[] = {{1, 1, false}, {2, 1, true}, {3, 2, true}, {3, 0, false}};
    for (const auto& c : cases) {
        auto b = bar({10, 20, 30});
        b->show(c.stars, c.rages);
        b->updateScore(30);
        play(2000);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(b->stars()[i]->landed(), static_cast<int>(i) < c.stars) << c.stars << " stars, star " << i;
            EXPECT_EQ(b->stars()[i]->rageAnimation() != nullptr, c.fire && i == 1) << c.stars << "/" << c.rages;
        }
        b->destroy();
    }
}

TEST_F(StarsBarTest, ALevelWithFewerThanThreeStarsShowsTheRestDim) {
    auto b = bar({0});
    // Claims three stars and a rage, but the level defines one threshold. The two stars without
    // one must neither fill nor land, so the rage sound is missing as well.
    b->show(3, 1);
    b->updateScore(50);
    play(2000);
    EXPECT_TRUE(b->stars()[0]->landed());
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_FALSE(b->stars()[i]->willLand()) << i;
        EXPECT_EQ(b->stars()[i]->shownFillWidth(), 0.0) << i;
    }
    EXPECT_EQ(played(), std::vector<std::string>{"gainStar1"});
}

TEST_F(StarsBarTest, ADestroyedBarNeverFillsSoundsOrLandsAgain) {
    auto b = bar({10, 20, 30});
    b->show(3, 0);
    b->updateScore(30);
    play(800);  // the first has landed, the second is filling
    // Held separately because destroy() empties stars(), and the test still has to ask this star
    // whether it landed.
    auto third = b->stars()[2];
    b->destroy();
    // Only the sound that has already started is stopped.
    EXPECT_EQ(screenSounds.stopped, std::vector<std::string>{"gainStar1"});
    play(2000);
    EXPECT_EQ(played(), std::vector<std::string>{"gainStar1"});
    EXPECT_FALSE(third->landed());
    EXPECT_TRUE(b->stars().empty());
}

}  // namespace
}  // namespace quorvale
