/*
 * Drives the story screen through its pages, its intro animation and its closes. The movie service
 * answers when flump.answer() is called, so a test steps the screen by hand: one answer for
 * readiness, one for the idle loop and one for the break-out. Results are read from the recorded
 * closes, sounds, page views and movie requests. Those records outlive a panel, so the tests that
 * loop over several openings clear the ones they check.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "StoryTestSupport.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "screens/common/FUEFingerClip.hpp"
#include "screens/cutscenes/CutscenesList.hpp"
#include "screens/cutscenes/CutscenesPanel.hpp"

namespace quorvale {
namespace {

using Phase = CutscenesPanel::Phase;

struct Cutscenes : testing::StoryFixture, ::testing::Test {
    testing::RecordingAnalytics analytics;
    // The manager is given the address of a member of this fixture, so the destructor takes it
    // away again before the member is gone.
    Cutscenes() { CommonManager::instance().setAnalyticsManager(&analytics); }
    ~Cutscenes() override { CommonManager::instance().setAnalyticsManager(nullptr); }

    // Opens the screen and lets the intro library answer its readiness question.
    std::shared_ptr<CutscenesPanel> openStory(bool fromButton, bool start) {
        auto story = open(std::make_shared<CutscenesPanel>(fromButton, start));
        flump.answer();
        return story;
    }
    // A finger down and up in the middle of the stage.
    void lift() {
        tap(200, 150);
        runtime.advance(10);
    }
    bool played(const std::string& name) const {
        return std::count(screenSounds.played.begin(), screenSounds.played.end(), name) > 0;
    }
    bool stopped(const std::string& name) const {
        return std::count(screenSounds.stopped.begin(), screenSounds.stopped.end(), name) > 0;
    }
    // Runs the break-out movie to its end.
    void finishBreakOut() {
        flump.answer();
        // The movie gets at most 60 * 50 = 3000 ms, and the loop stops at the first close. A
        // break-out that does not end leaves closes empty for the caller's check instead of
        // hanging the test.
        for (int i = 0; i < 60 && closes.empty(); ++i) runtime.advance(50);
    }
};

TEST_F(Cutscenes, EachSituationShowsItsPagesAndClosesSayingWhetherTheCreditsFollow) {
    const struct {
        bool fromButton, start;
        int lifts;   // to reach the last page; 0: no pages
        bool intro;  // the intro animation plays after Play (or alone)
        std::vector<std::string> pageViews;
    } cases[] = {{false, true, 0, true, {}}, {true, true, 7, true, {"StoryComplete"}}, {true, false, 8, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "fromButton " << c.fromButton << " start " << c.start);
        closes.clear();
        analytics.pages.clear();
        screenSounds.played.clear();
        // The requests are emptied too, because the ending's check looks at the last one and must
        // not find one from an earlier round.
        flump.requests.clear();
        auto story = openStory(c.fromButton, c.start);
        if (c.lifts == 0) {
            EXPECT_EQ(story->strip(), nullptr) << "the first run shows no page";
            EXPECT_TRUE(stopped(CutscenesPanel::MUSIC));
        } else {
            ASSERT_NE(story->strip(), nullptr);
            EXPECT_EQ(story->strip()->dataProvider().size(), story->screens().size() + 2) << "a spacer at each end";
            // The index starts at 0, so the last of the 8 opening pages is 7 lifts away and the
            // last of the 9 ending pages is 8 lifts away.
            EXPECT_EQ(story->screens().size(), static_cast<std::size_t>(c.lifts + 1));
            for (int i = 0; i < c.lifts; ++i) {
                EXPECT_EQ(story->playButton(), nullptr) << "lift " << i;
                lift();
                // With its two spacers the strip has 10 or 11 items, yet it may hold no more than
                // 4 tiles at a time, so tiles have to be given back as the pages move on.
                EXPECT_LE(story->strip()->tilesInUse(), 4);
            }
            EXPECT_EQ(story->phase(), Phase::LastPage);
            EXPECT_DOUBLE_EQ(story->strip()->position(), story->strip()->minPos()) << "the last page is in the middle";
            lift();
            EXPECT_EQ(story->index(), c.lifts) << "lifts on the last page do nothing";
            ASSERT_NE(story->playButton(), nullptr);
            tapOn(*story->playButton());
            EXPECT_TRUE(stopped(CutscenesPanel::MUSIC));
        }
        // The lists are compared whole, so an empty expectation also demands that no page view was
        // recorded.
        EXPECT_EQ(analytics.pages, c.pageViews) << "the opening story's Play";
        if (c.intro) {
            EXPECT_TRUE(closes.empty());
            EXPECT_EQ(story->phase(), Phase::Idle);
            // The phase turns to Idle before its movie is there; introMovie can be checked once
            // this answer has delivered it.
            flump.answer();  // the idle loop
            ASSERT_NE(story->introMovie(), nullptr);
            runtime.advance(CutscenesPanel::TIME_HIDE);  // no touch: the idle ends by itself
            EXPECT_EQ(story->phase(), Phase::BreakOut);
            finishBreakOut();
            for (const auto& sound : CutscenesPanel::INTRO_SOUNDS) EXPECT_TRUE(played(sound)) << sound;
        } else {
            EXPECT_EQ(flump.asked(CutscenesPanel::LIB_NAME).back(), CutscenesPanel::INTRO_IDLE)
                << "the ending never asks for the break-out";
        }
        EXPECT_EQ(onlyClose<CutscenesCloseData>().showCredits, c.fromButton);
        // Disposal and the release of the atlas and the movies are checked after this turn, not
        // straight after the close.
        turn();
        EXPECT_TRUE(story->isDisposed());
        EXPECT_TRUE(played(CutscenesPanel::MUSIC)) << "the level select's music comes back as the screen goes";
        EXPECT_NE(std::find(flump.disposed.begin(), flump.disposed.end(), CutscenesPanel::LIB_NAME),
                  flump.disposed.end());
        EXPECT_NE(
            std::find(storyAssets.removedAtlases.begin(), storyAssets.removedAtlases.end(), CutscenesPanel::ATLAS),
            storyAssets.removedAtlases.end());
        EXPECT_EQ(flump.moviesAlive(), 0u) << "every movie the screen was given is gone, the readiness answer's too";
    }
}

TEST_F(Cutscenes, ATouchDownEndsTheIdleOnceAndTheBreakOutThenCloses) {
    auto story = openStory(false, true);
    flump.answer();
    ASSERT_EQ(story->phase(), Phase::Idle);
    touch(platform::TouchPhase::BEGAN, 50, 50);
    EXPECT_EQ(story->phase(), Phase::BreakOut);
    runtime.advance(CutscenesPanel::TIME_HIDE);  // the idle timer was cancelled by the touch
    touch(platform::TouchPhase::ENDED, 50, 50);
    auto asked = flump.asked(CutscenesPanel::LIB_NAME);
    // A count of one shows that neither the idle time running out under the held finger nor the
    // lift of that finger asked for a second break-out.
    EXPECT_EQ(std::count(asked.begin(), asked.end(), CutscenesPanel::INTRO_TAP), 1);
    finishBreakOut();
    EXPECT_FALSE(onlyClose<CutscenesCloseData>().showCredits);
}

TEST_F(Cutscenes, TheFirstRunClosesWithoutTheIntroMoviesByTimeOrByATap) {
    for (const bool byTap : {false, true}) {
        SCOPED_TRACE(byTap ? "by a tap" : "by time");
        closes.clear();
        // In this mode the service answers with nothing, so no question is left to be answered by
        // hand and open is called directly instead of openStory.
        flump.mode = testing::StoryFlump::Mode::Missing;
        auto story = open(std::make_shared<CutscenesPanel>(false, true));
        EXPECT_TRUE(closes.empty());
        if (byTap) {
            tap(10, 10);
        } else {
            runtime.advance(CutscenesPanel::TIME_HIDE);
        }
        EXPECT_FALSE(onlyClose<CutscenesCloseData>().showCredits);
    }
}

TEST_F(Cutscenes, ABreakOutThatNeverEndsStillClosesTheScreen) {
    auto story = openStory(false, true);
    flump.answer();
    runtime.advance(CutscenesPanel::TIME_HIDE);
    ASSERT_EQ(story->phase(), Phase::BreakOut);  // its movie is never answered
    // The two advances close in on the limit: one millisecond before it the screen is still open,
    // and at the limit it closes.
    runtime.advance(CutscenesPanel::BREAKOUT_LIMIT_MS - 1);
    EXPECT_TRUE(closes.empty());
    runtime.advance(1);
    EXPECT_FALSE(onlyClose<CutscenesCloseData>().showCredits);
}

TEST_F(Cutscenes, TheHintComesAfterTwoSecondsWithoutALiftAndNeverOnTheLastPage) {
    auto story = openStory(true, false);
    // The second that open() lets pass does not count. The hint's time starts with the readiness
    // answer, so one millisecond short of TIME_FUE_SHOW there is still no hint.
    runtime.advance(CutscenesPanel::TIME_FUE_SHOW - 1);
    EXPECT_EQ(story->hint(), nullptr);
    runtime.advance(1);
    ASSERT_NE(story->hint(), nullptr);
    EXPECT_EQ(story->hint()->parent(), story.get());
    lift();
    EXPECT_EQ(story->hint(), nullptr) << "a lift takes the hint away";
    runtime.advance(CutscenesPanel::TIME_FUE_SHOW);
    EXPECT_NE(story->hint(), nullptr) << "and it comes back after the next two seconds";
    // One lift was made above, so seven more give the eight that lead to the last of the nine
    // ending pages.
    for (int i = 1; i < 8; ++i) lift();
    ASSERT_EQ(story->phase(), Phase::LastPage);
    runtime.advance(5 * CutscenesPanel::TIME_FUE_SHOW);
    EXPECT_EQ(story->hint(), nullptr);
}

TEST_F(Cutscenes, OnTheLastPageTheStripSwipesBackAndForthWithinItsPages) {
    auto story = openStory(true, true);
    for (int i = 0; i < 7; ++i) lift();
    run(400);
    ASSERT_EQ(story->phase(), Phase::LastPage);
    const auto& strip = story->strip();
    auto drag = [&](double dy, int steps) {
        // The starting points leave room for the longest drag on the 300-high stage: 40 + 12 * 18
        // = 256 downwards and 260 - 12 * 18 = 44 upwards.
        const double from = dy > 0 ? 40 : 260;
        touch(platform::TouchPhase::BEGAN, 120, from);
        for (int i = 1; i <= steps; ++i) {
            touch(platform::TouchPhase::MOVED, 120, from + dy * i);
            frames(1);
        }
        touch(platform::TouchPhase::ENDED, 120, from + dy * steps);
        run(100);
    };
    drag(6, 10);  // downwards: back towards the first pages
    const double back = strip->position();
    // Positions run from 0 at the first page down to the negative minPos at the last one, so going
    // back makes the number larger.
    EXPECT_GT(back, strip->minPos());
    EXPECT_LE(back, 0);
    // At most 30 drags are tried. A strip that stops short then fails the equality below rather
    // than looping for ever, and the range is checked after each drag because an overshoot could
    // be corrected by a later one.
    for (int i = 0; i < 30 && strip->position() < 0; ++i) {
        drag(12, 18);
        ASSERT_LE(strip->position(), 0) << "never past the first page";
    }
    EXPECT_DOUBLE_EQ(strip->position(), 0) << "the first page can be reached again";
    for (int i = 0; i < 30 && strip->position() > strip->minPos(); ++i) {
        drag(-12, 18);
        ASSERT_GE(strip->position(), strip->minPos()) << "never past the last page";
    }
    EXPECT_DOUBLE_EQ(strip->position(), strip->minPos()) << "never past the last page";
    EXPECT_LE(strip->tilesInUse(), 4);
    EXPECT_TRUE(closes.empty()) << "swipes do not close the story";
}

TEST_F(Cutscenes, TheBackKeyIsAlwaysTakenAndClosesOnce) {
    const struct {
        const char* when;
        bool fromButton;
    } cases[] = {{"loading", true}, {"pages", true}, {"play then back", true}, {"idle", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        closes.clear();
        auto story = open(std::make_shared<CutscenesPanel>(c.fromButton, true));
        if (std::string(c.when) == "loading") {
            EXPECT_TRUE(backKey());
            EXPECT_TRUE(closes.empty()) << "a close asked for while loading waits for the building";
            flump.answer();
        } else {
            flump.answer();
            if (std::string(c.when) == "play then back") {
                for (int i = 0; i < 7; ++i) lift();
                // The second tap meets a Play button that has already been pressed, and the back
                // key follows it, so three requests to leave the pages have to end in one close.
                tapOn(*story->playButton());
                tapOn(*story->playButton());
            }
            // In the idle round just the readiness question has been answered, so the key is
            // pressed while the idle loop's movie is still awaited.
            EXPECT_TRUE(backKey());
        }
        EXPECT_EQ(onlyClose<CutscenesCloseData>().showCredits, c.fromButton);
        turn();
    }
}

TEST_F(Cutscenes, ATouchOnTheBackdropNeverClosesTheStory) {
    auto story = openStory(true, true);
    EXPECT_FALSE(story->isConstructed());
    story->setVisible(false);  // nothing of the screen under the finger: the touch meets the backdrop
    tap(5, 5);
    runtime.advance(100);
    EXPECT_TRUE(closes.empty());
}

}  // namespace
}  // namespace quorvale
