/*
 * Exercises the share switch of the level-complete panel, from the player's tap to the posted
 * story. Each panel is built from finished() data, pushed and played until it is open; taps then
 * drive it while the fake social manager counts logins, lets the test answer them and keeps the
 * posts. The player's choice lives in storage, so it carries over from one panel to the next. The
 * remaining cases cover which configured message a story takes, a social manager that cannot post,
 * and the page view sent before a login.
 */
#include <gtest/gtest.h>

#include "../ScreenAnalytics.hpp"
#include "ResultsTestSupport.hpp"
#include "progress/config/ConfigsManager.hpp"
#include "screens/results/FacebookLoginButton.hpp"
#include "screens/results/LevelCompletePanel.hpp"

namespace quorvale {
namespace {

// The base constructor has already registered `social`, which has no sharing; this one replaces it
// with `sharing` and adds the two switch pictures the base does not provide.
struct ShareToggle : testing::ResultsFixture, ::testing::Test {
    testing::SharingSocial sharing;

    ShareToggle() {
        CommonManager::instance().setSocialManager(&sharing);
        color("btn_facebookShare_yes_normal", 30, 20, 0xFF3B5AA8);
        color("btn_facebookShare_no_normal", 30, 20, 0xFF5A5470);
    }
    void color(const std::string& name, int w, int h, std::uint32_t argb) {
        assets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    std::shared_ptr<LevelCompletePanel> opened() {
        auto panel = push(std::make_shared<LevelCompletePanel>(finished({})));
        // Lets the panel finish opening, so that its buttons are in place before a test taps them.
        play(2500);
        return panel;
    }
    std::string stored() const { return storage.getValue(FacebookLoginButton::KEY).textForm(); }
    bool on(const LevelCompletePanel& panel) const { return panel.shareToggle()->sendOG(); }
};

TEST_F(ShareToggle, SwitchingOnLogsInFirstAndSwitchingOffNeedsNoConnection) {
    auto panel = opened();
    auto toggle = panel->shareToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_FALSE(on(*panel));
    EXPECT_TRUE(toggle->offButton()->visible()) << "it came in with the other buttons";
    tapOn(*toggle->offButton());
    // The first tap's login is still unanswered, so this one must not start a second.
    tapOn(*toggle->offButton());
    EXPECT_EQ(sharing.logins, 1) << "one login while one is pending";
    // A refusal leaves the switch off but clears the pending state; without that the next tap
    // could not raise the count to 2.
    sharing.answerLogin(false);
    EXPECT_FALSE(on(*panel));
    EXPECT_FALSE(toggle->loginPending()) << "a refused login can be tried again";
    tapOn(*toggle->offButton());
    EXPECT_EQ(sharing.logins, 2);
    // Only now does the switch turn on, and the choice is stored as "1" at the same moment.
    sharing.answerLogin(true);
    EXPECT_TRUE(on(*panel));
    EXPECT_EQ(stored(), "1");
    // Off again, whatever the connection: no network is asked.
    tapOn(*toggle->onButton());
    EXPECT_FALSE(on(*panel));
    EXPECT_EQ(stored(), "0");
    EXPECT_TRUE(closes.empty());
    // With the choice back at "0", closing the panel posts nothing even though the player is
    // logged in.
    tapOn(*panel->closeButton());
    play(1000);
    EXPECT_TRUE(sharing.posts.empty());
}

TEST_F(ShareToggle, TheStoryIsPostedOnTheFirstCloseWhenSharingIsOnAndPostingAllowed) {
    // A post needs both the chosen switch and posting not disabled; next and replay count alike as
    // a close.
    const struct {
        const char* how;
        bool chosen, disabled, posted;
    } cases[] = {
        {"next", true, false, true},
        {"replay", true, false, true},
        {"next", false, false, false},
        {"next", true, true, false},
    };
    // Already connected, so no case here has to go through a login.
    sharing.logged = true;
    for (const auto& c : cases) {
        sharing.posts.clear();
        sharing.disabled = c.disabled;
        // Has to be stored before opened() builds the panel, which takes its first state from it.
        storage.saveValue(FacebookLoginButton::KEY, c.chosen ? "1" : "0");
        auto panel = opened();
        EXPECT_EQ(on(*panel), c.chosen) << "the stored choice is shown again";
        tapOn(std::string(c.how) == "replay" ? *panel->replayButton() : *panel->closeButton());
        EXPECT_EQ(panel->shareToggle(), nullptr) << "gone as soon as the close begins";
        // A second press while the panel is already closing. The exact count below shows that it
        // does not post the story again.
        tapOn(*panel->replayButton());
        play(1000);
        ASSERT_EQ(sharing.posts.size(), c.posted ? 1u : 0u) << c.how << c.chosen << c.disabled;
        if (c.posted) {
            EXPECT_EQ(sharing.posts[0].score, 1234);
            // 1234 points reach the thresholds 100 and 1000 but not 5000, hence 2.
            EXPECT_EQ(sharing.posts[0].shurikens, 2);
            EXPECT_EQ(sharing.posts[0].time_remaining, "75");
        }
        closes.clear();
    }
}

TEST_F(ShareToggle, TheStoryTakesItsLevelsMessageOrTheFirstOne) {
    ConfigsManager configs;
    pugi::xml_document posts;
    ASSERT_TRUE(
        posts.load_string("<data><graphs id='completeLevel' request='me/quorvale:conquer'>"
                          "<graph messageId='1' objectId='111'/><graph messageId='8' objectId='888'/>"
                          "</graphs></data>"));
    configs.deserializeFBConfig(posts.document_element());
    CommonManager::instance().setConfigsManager(&configs);
    // The level's number is 7, counted from zero, so its message is 7 + 1 = 8 and the object is
    // 888.
    auto eighth = LevelCompletePanel::levelStory(finished({}));  // level "007" is the eighth
    EXPECT_EQ(eighth.graphRequest, "me/quorvale:conquer");
    EXPECT_EQ(eighth.graphObjectUrl, "888");
    pugi::xml_document onlyFirst;
    ASSERT_TRUE(
        onlyFirst.load_string("<data><graphs id='completeLevel' request='r'><graph messageId='1' objectId='111'/>"
                              "</graphs></data>"));
    // This configuration has no message 8, so the story falls back to message 1 and its object
    // 111.
    ConfigsManager fewer;
    fewer.deserializeFBConfig(onlyFirst.document_element());
    CommonManager::instance().setConfigsManager(&fewer);
    EXPECT_EQ(LevelCompletePanel::levelStory(finished({})).graphObjectUrl, "111");
    // Both configurations are locals of this test; the registry must not keep a pointer to them.
    CommonManager::instance().setConfigsManager(nullptr);
}

TEST_F(ShareToggle, WithoutASocialNetworkThatCanPostThereIsNoToggle) {
    // Swaps in the manager that does not implement IStorySharing, before the panel is built.
    CommonManager::instance().setSocialManager(&social);
    auto panel = opened();
    EXPECT_EQ(panel->shareToggle(), nullptr);
}

TEST_F(ShareToggle, OnlyATapThatMustLogInFirstSendsTheLoginPageViewWithTheGamePlayId) {
    testing::ScopedScreenAnalytics analytics;
    analytics.setGamePlayId("play-9");
    for (bool loggedIn : {false, true}) {
        analytics.clear();
        sharing.logged = loggedIn;
        auto panel = opened();
        // The same tap in both passes: logged out, it has to ask for a login and sends the page
        // view; logged in, it switches without one.
        tapOn(*panel->shareToggle()->offButton());
        EXPECT_EQ(analytics.count("PageView:FbLoginGameEnd"), loggedIn ? 0u : 1u) << loggedIn;
        if (!loggedIn) {
            EXPECT_EQ((*analytics.last("PageView:FbLoginGameEnd"))["GamePlayId"], "play-9");
        }
        tapOn(*panel->closeButton());
        play(1000);
    }
}

}  // namespace
}  // namespace quorvale
