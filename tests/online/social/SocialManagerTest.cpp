// The social manager over the fake social network: logins and their answers, the one-time reward,
// stories deferred until a login, the publishing permission, the connection rule and what reaches
// telemetry of the profile.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "app/core/CommonManager.hpp"
#include "app/main/RecordingAnalytics.hpp"
#include "app/net/KivNetConnectionEvent.hpp"
#include "online/games/FakeGamesServiceExtension.hpp"
#include "online/social/FakeSocialExtension.hpp"
#include "online/social/NullSocialExtension.hpp"
#include "online/social/SocialManager.hpp"
#include "platform/Runtime.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "support/MemoryLocalStorage.hpp"

namespace quorvale {
namespace {

using Answer = FakeSocialExtension::Answer;
using StoryAnswer = FakeSocialExtension::StoryAnswer;

// One reward of 1000 for a Facebook login, in the currency that coins() reads back.
constexpr const char* kRewards =
    "<socialRewards><facebookLogin><item key='currency-soft' value='1000'/></facebookLogin></socialRewards>";
// Given to each manager in make(); waits in the tests are counted from it.
constexpr std::uint64_t kTimeoutMs = 5000;

// Keeps what telemetry is told of the player.
class ProfileAnalytics : public testing::RecordingAnalytics {
public:
    // Each entry is the identity and the provider joined by "@", so one comparison covers both.
    std::vector<std::string> identities;
    std::vector<std::string> customEvents;
    using RecordingAnalytics::trackCustomEvent;
    // Records the type and drops the data. The using-declaration above keeps the base's other
    // overloads visible, which this override would otherwise hide.
    void trackCustomEvent(const std::string& type, const nlohmann::json&, bool) override {
        customEvents.push_back(type);
    }
    void trackUserIdentity(const std::string& identity, const std::string& provider) override {
        identities.push_back(identity + "@" + provider);
    }
};

// Fills in some of the fields; the rest keep their defaults, which a published story shows as
// zeros.
std::shared_ptr<FacebookLevelGraphObject> levelStory(int score) {
    auto story = std::make_shared<FacebookLevelGraphObject>();
    story->graphRequest = FacebookAPI::LEVEL_STORY_PATH;
    story->graphObjectUrl = "level-object";
    story->score = score;
    story->shurikens = 3;
    story->time_remaining = "42";
    return story;
}

// Storage, inventory and analytics belong to the fixture and are lent to the global registry as
// raw pointers. They are declared before the manager, and the recorders live as long as the
// fixture, so results can be compared across several managers.
struct SocialManagerTest : ::testing::Test {
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    testing::MemoryLocalStorage storage;
    UserInventory inventory;
    ProfileAnalytics analytics;
    platform::EventDispatcher monitor;
    // Read through a callback each time the manager asks, so a test can change the connection
    // after the manager is built.
    bool online = true;
    // Borrowed: the extension itself is moved into the manager, so this is valid only until the
    // manager is replaced. Null when the extension is not the fake.
    FakeSocialExtension* fb = nullptr;
    std::unique_ptr<SocialManager> social;
    // The status of each LOGGED_IN event in order; cancelled, failed and timed-out logins dispatch
    // that event too, with false.
    std::vector<bool> logins;
    std::vector<bool> posted;

    void SetUp() override {
        auto& registry = CommonManager::instance();
        registry.setLocalStorage(&storage);
        registry.setInventory(&inventory);
        registry.setAnalyticsManager(&analytics);
    }
    void TearDown() override {
        // The manager goes first, while the services it was built with are still registered. The
        // pointers are then withdrawn so that the registry keeps no address of a finished fixture.
        social.reset();
        auto& registry = CommonManager::instance();
        registry.setAnalyticsManager(nullptr);
        registry.setInventory(nullptr);
        registry.setLocalStorage(nullptr);
    }
    std::unique_ptr<FakeSocialExtension> fake(bool authenticated = false) {
        return std::make_unique<FakeSocialExtension>(authenticated, runtime);
    }
    // A manager made and started as the game flow does it.
    void make(std::unique_ptr<ISocialExtension> extension, const char* rewards = kRewards) {
        // The old manager is gone before the next one is built. Inventory and storage are left as
        // they are, which lets a second make() play a later run of the game.
        social.reset();
        // Taken before the move below empties the pointer; the cast gives null for the extension
        // without a network.
        fb = dynamic_cast<FakeSocialExtension*>(extension.get());
        SocialManager::Options options;
        options.appId = "123456789012345";
        options.loginTimeoutMs = kTimeoutMs;
        options.monitor = &monitor;
        options.isConnected = [this] { return online; };
        social = std::make_unique<SocialManager>(
            std::move(extension), std::make_unique<FakeGamesServiceExtension>(false, runtime), options, runtime);
        social->init();
        pugi::xml_document config;
        config.load_string(rewards);
        social->deserializeRewards(config.document_element());
        // The recorders outlive a manager, so what an earlier one reported is dropped here.
        logins.clear();
        posted.clear();
        social->addEventListener(SocialEvents::LOGGED_IN, this,
                                 [this](platform::Event& e) { logins.push_back(e.dataAs<SocialLoginData>()->status); });
        social->addEventListener(SocialEvents::GRAPH_POSTED, this, [this](platform::Event& e) {
            posted.push_back(e.dataAs<SocialStatusData>()->status);
        });
    }
    // logIn only starts the login; its answer comes through the runtime, which has to be advanced
    // to deliver it.
    void logInNow() {
        social->logIn();
        runtime.advance(1);
    }
    int coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }
    // An inventory item that notes the reward as paid: 1 after the grant, 0 before. It is what
    // keeps later logins from paying again.
    int marker() const { return inventory.getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK); }
};

TEST_F(SocialManagerTest, EveryLoginEndsWithOneAnswer) {
    struct Case {
        const char* name;
        // A factory rather than an extension, because a vector copies its initialiser list and a
        // unique_ptr cannot be copied. It also lets each extension be built on the fixture's
        // runtime.
        std::function<std::unique_ptr<ISocialExtension>(SocialManagerTest&)> extension;
        std::uint64_t wait;
        bool status;
        // How many login requests the network must see: none when the player is logged in already,
        // as the manager then answers by itself.
        std::size_t authentications;
    };
    // Makes a factory for a logged-out network with the given answer; the answer is captured by
    // value, since the factory runs after this call has returned.
    auto answering = [](Answer answer) {
        return [answer](SocialManagerTest& t) -> std::unique_ptr<ISocialExtension> {
            auto extension = t.fake();
            extension->login = answer;
            return extension;
        };
    };
    const std::vector<Case> cases = {
        {"success", answering(Answer::Succeed), 1, true, 1},
        {"cancelled", answering(Answer::Cancel), 1, false, 1},
        {"failed", answering(Answer::Fail), 1, false, 1},
        {"never answered", answering(Answer::Silent), kTimeoutMs, false, 1},
        {"already logged in", [](SocialManagerTest& t) { return t.fake(true); }, 1, true, 0},
        {"no network on the platform", [](SocialManagerTest&) { return std::make_unique<NullSocialExtension>(); }, 1,
         false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.extension(*this));
        social->logIn();
        // For the silent network there is no answer at 4999 ms, and the false one comes at 5000.
        if (c.wait > 1) {
            runtime.advance(c.wait - 1);
            EXPECT_TRUE(logins.empty());
        }
        runtime.advance(1);
        EXPECT_EQ(logins, std::vector<bool>{c.status});
        if (fb != nullptr) {
            EXPECT_EQ(fb->authentications.size(), c.authentications);
        }
        // Goes well past the time-out; a timer left running after an earlier answer would add a
        // second entry.
        runtime.advance(2 * kTimeoutMs);
        EXPECT_EQ(logins.size(), 1u);
        EXPECT_EQ(social->analytics().isFbLogged, c.status);
    }
}

TEST_F(SocialManagerTest, ASuccessfulLoginAsksForTheProfileAndThePermissionAndReportsOnlyTheIdentity) {
    make(fake());
    logInNow();
    ASSERT_EQ(fb->authentications, std::vector<std::string>{"basic_info,email"});
    EXPECT_EQ(fb->appId, "123456789012345");
    EXPECT_EQ(fb->profileRequests, 1);
    ASSERT_EQ(fb->requestsTo("fql").size(), 1u);
    EXPECT_EQ(fb->requestsTo("fql")[0].params, (nlohmann::json{{"q", FacebookAPI::PERMISSION_QUERY}}));
    EXPECT_TRUE(social->hasOGPermission());
    ASSERT_TRUE(social->wrapper()->userProfile().has_value());
    // The profile stays on the device: no name, e-mail, gender, location or birthday leaves it.
    EXPECT_EQ(analytics.identities, std::vector<std::string>{"100000000000001@Facebook"});
    // Custom events carry free-form data, a second way for profile fields to get out, so there
    // must be none at all.
    EXPECT_TRUE(analytics.customEvents.empty());
}

TEST_F(SocialManagerTest, AProfileAnswerWithoutUsersIsIgnored) {
    auto extension = fake();
    // The network still answers, but with an empty profile: the login counts, no profile is kept
    // and no identity is reported.
    extension->profile.clear();
    make(std::move(extension));
    logInNow();
    EXPECT_EQ(logins, std::vector<bool>{true});
    EXPECT_FALSE(social->wrapper()->userProfile().has_value());
    EXPECT_TRUE(analytics.identities.empty());
}

TEST_F(SocialManagerTest, TheLoginRewardIsGrantedOnceEverAndOnlyWhenConfigured) {
    struct Case {
        const char* rewards;
        int coins;
        int marker;
    };
    // Nothing is paid without the section, with an empty login entry, with a value of -5 or for an
    // item without a key. The marker then stays at 0 as well, so such a login does not use the
    // reward up.
    const std::vector<Case> cases = {
        {kRewards, 1000, 1},
        {"<gameConfig/>", 0, 0},
        {"<socialRewards><facebookLogin/></socialRewards>", 0, 0},
        {"<socialRewards><facebookLogin><item key='currency-soft' "
         "value='-5'/></facebookLogin></socialRewards>",
         0, 0},
        {"<socialRewards><facebookLogin><item value='50'/></facebookLogin></socialRewards>", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rewards);
        // Inventory and storage are both emptied, or the marker from an earlier row would block
        // the reward in this one.
        inventory.reset();
        storage.values.clear();
        make(fake(), c.rewards);
        logInNow();
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(marker(), c.marker);
        // A grant is saved during the login itself, while a login that pays nothing writes no
        // inventory.
        EXPECT_EQ(storage.values.count("inventory"), c.marker == 1 ? 1u : 0u);
    }

    // A second login, and a login in a later run, grant nothing more.
    inventory.reset();
    make(fake());
    logInNow();
    social->logOut();
    runtime.advance(1);
    logInNow();
    // A new manager over the same inventory stands for the later run; the marker is all that it
    // has to go by.
    make(fake());
    logInNow();
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(marker(), 1);
}

TEST_F(SocialManagerTest, TheRewardAndThePendingStoryComeBeforeListenersHearOfTheLogin) {
    make(fake());
    bool rewardedFirst = false, postedFirst = false;
    // The state is read inside the listener, because a check made after the advance would pass in
    // either order. The address of a local serves as the listener's key, apart from the fixture's
    // own.
    social->addEventListener(SocialEvents::LOGGED_IN, &rewardedFirst, [&](platform::Event&) {
        rewardedFirst = coins() == 1000;
        postedFirst = fb->requestsTo(FacebookAPI::LEVEL_STORY_PATH).size() == 1;
    });
    // Posting while logged out starts the login by itself, so no logIn call is needed here.
    social->postGraghFacebook(levelStory(10));
    runtime.advance(1);
    EXPECT_TRUE(rewardedFirst);
    EXPECT_TRUE(postedFirst);
}

TEST_F(SocialManagerTest, AStoryAskedForWhileLoggedOutIsPublishedByTheNextSuccessfulLogin) {
    auto extension = fake();
    extension->login = Answer::Cancel;
    make(std::move(extension));

    social->postGraghFacebook(levelStory(1), false);  // no login asked for: nothing
    runtime.advance(1);
    EXPECT_TRUE(fb->authentications.empty());

    social->postGraghFacebook(levelStory(1));
    social->postGraghFacebook(levelStory(2));  // replaces the first
    runtime.advance(1);
    // Two posts made before the answer share one login outcome, and the cancellation leaves the
    // story pending.
    EXPECT_EQ(logins, std::vector<bool>{false});
    EXPECT_TRUE(fb->requestsTo(FacebookAPI::LEVEL_STORY_PATH).empty());

    fb->login = Answer::Succeed;  // a later login, asked for by any screen, publishes the kept story
    logInNow();
    const auto stories = fb->requestsTo(FacebookAPI::LEVEL_STORY_PATH);
    ASSERT_EQ(stories.size(), 1u);
    EXPECT_EQ(stories[0].method, "POST");
    EXPECT_EQ(stories[0].permission, "publish_actions");
    // The score of 2 is the second story's. The object's address is sent as tower_floor, and
    // fields that were not set go out as 0 rather than being left out.
    EXPECT_EQ(stories[0].params, (nlohmann::json{{"score", 2},
                                                 {"coins", 0},
                                                 {"enemies_defeated", 0},
                                                 {"enemies_total", 0},
                                                 {"tower_floor", "level-object"},
                                                 {"scrolls_collected", 0},
                                                 {"scrolls_total", 0},
                                                 {"shurikens", 3},
                                                 {"time_remaining", "42"}}));
    EXPECT_EQ(posted, std::vector<bool>{true});
    logInNow();  // nothing is pending any more
    EXPECT_EQ(fb->requestsTo(FacebookAPI::LEVEL_STORY_PATH).size(), 1u);
}

TEST_F(SocialManagerTest, StoryOutcomesWhileLoggedIn) {
    // The player is logged in from the start, so a story is sent without a login in between.
    make(fake(true));
    auto weapon = std::make_shared<FacebookWeaponGraphObject>();
    weapon->graphRequest = "me/quorvale:wield";
    weapon->graphObjectUrl = "axe-object";
    social->postGraghFacebook(weapon);
    runtime.advance(1);
    ASSERT_EQ(fb->requestsTo("me/quorvale:wield").size(), 1u);
    // A weapon story sends its object under "weapon", where a level story uses "tower_floor".
    EXPECT_EQ(fb->requestsTo("me/quorvale:wield")[0].params, (nlohmann::json{{"weapon", "axe-object"}}));
    EXPECT_TRUE(posted.empty());  // only a level story is confirmed

    fb->story = StoryAnswer::Fail;
    social->postGraghFacebook(levelStory(5));
    runtime.advance(1);
    fb->story = StoryAnswer::Throw;
    social->postGraghFacebook(levelStory(6));
    runtime.advance(1);
    // The failed story gives the one false; the one that threw adds no event, and its exception
    // does not reach the caller.
    EXPECT_EQ(posted, std::vector<bool>{false});

    // A confirmed level story proves the permission, whatever the query said.
    EXPECT_FALSE(social->hasOGPermission());
    fb->story = StoryAnswer::Confirm;
    social->postGraghFacebook(levelStory(7));
    runtime.advance(1);
    EXPECT_EQ(posted, (std::vector<bool>{false, true}));
    EXPECT_TRUE(social->hasOGPermission());
}

TEST_F(SocialManagerTest, ThePublishingPermissionIsAskedForOncePerLoginTheGameStarted) {
    auto extension = fake();
    // The permission query answers 0, so the manager asks the player, who then refuses.
    extension->publishActions = 0;
    extension->grantsPermission = false;
    make(std::move(extension));
    logInNow();
    EXPECT_EQ(fb->permissionRequests, std::vector<std::string>{"publish_actions"});
    EXPECT_FALSE(social->hasOGPermission());
    // Sent by hand, with no new login. The manager must not ask again on this answer, or each
    // refusal could lead to another request.
    fb->dispatchEventWith(SocialExtensionEvent::PUBLISH_PERMISSION_UPDATED);  // a second answer of 0
    runtime.advance(1);
    EXPECT_EQ(fb->permissionRequests.size(), 1u);

    fb->grantsPermission = true;  // the next login asks again, and the grant is read back
    // Logging out first makes the next logIn a real login; a player who is still logged in is
    // answered without authentication.
    social->logOut();
    runtime.advance(1);
    logInNow();
    EXPECT_EQ(fb->permissionRequests.size(), 2u);
    EXPECT_TRUE(social->hasOGPermission());
}

TEST_F(SocialManagerTest, OnlyARealConnectionLossSwitchesPostingOffForTheRun) {
    make(fake(true));
    // The event alone is not taken as proof: the connection callback still answers true, so
    // posting stays on.
    monitor.dispatchEventWith(KivNetConnectionEvent::DISCONNECTED);  // the coin store asks for a check
    EXPECT_FALSE(social->facebookDisabled());
    online = false;
    monitor.dispatchEventWith(KivNetConnectionEvent::DISCONNECTED);
    EXPECT_TRUE(social->facebookDisabled());
    online = true;
    // Coming back online does not lift the switch; once set, it holds for this manager.
    monitor.dispatchEventWith(KivNetConnectionEvent::CONNECTED);
    EXPECT_TRUE(social->facebookDisabled());
    EXPECT_TRUE(social->loggedIn());  // login goes on working
}

TEST_F(SocialManagerTest, AWallPostSetsTheRunFlagOnlyWhenPostedDirectly) {
    make(fake());
    // Made while logged out, so this post goes through a login first; its dialog opens, but the
    // flag stays unset.
    social->postToWall();
    runtime.advance(1);
    EXPECT_EQ(fb->dialogs.size(), 1u);
    EXPECT_FALSE(social->analytics().isWallPosted);
    // Now logged in, the dialog opens within the call, with no advance of the clock, and the flag
    // is set.
    social->postToWall();
    EXPECT_EQ(fb->dialogs.size(), 2u);
    EXPECT_TRUE(social->analytics().isWallPosted);
    EXPECT_TRUE(social->postedThisSession());
}

TEST_F(SocialManagerTest, ALateAnswerAfterTheTimeOutStillCounts) {
    auto extension = fake();
    extension->login = Answer::Silent;
    make(std::move(extension));
    social->postGraghFacebook(levelStory(3));
    // The login started by the post is never answered, so the time-out reports it as failed.
    runtime.advance(kTimeoutMs);
    EXPECT_EQ(logins, std::vector<bool>{false});
    // That false does not end the wait: the request and the pending story are both kept for a late
    // answer.
    EXPECT_TRUE(social->waitingForLogin());

    fb->login = Answer::Succeed;
    // Called on the fake itself and not through logIn, so the manager sees an answer to its first
    // request and not a new login.
    fb->authenticate("basic_info,email");  // the network's answer, at last
    runtime.advance(1);
    // One request can thus bring two events, false and then true, and the late one still pays the
    // reward and publishes the story.
    EXPECT_EQ(logins, (std::vector<bool>{false, true}));
    EXPECT_EQ(coins(), 1000);
    EXPECT_EQ(fb->requestsTo(FacebookAPI::LEVEL_STORY_PATH).size(), 1u);
}

TEST_F(SocialManagerTest, TheRunKeepsItsLoginFlagAfterALogout) {
    make(fake());
    EXPECT_FALSE(social->analytics().isFbLogged);
    logInNow();
    social->logOut();
    runtime.advance(1);
    EXPECT_FALSE(social->loggedIn());
    EXPECT_TRUE(social->analytics().isFbLogged) << "the session report counts the login of the run";
}

TEST_F(SocialManagerTest, LogoutIsPassedOnAndTheGamesServiceComesWithTheManager) {
    make(fake(true));
    int logouts = 0;
    // Keyed by the counter's address. The counter is captured by reference, so it has to outlive
    // the deliveries made by the runtime.
    social->addEventListener(SocialEvents::LOGGED_OUT, &logouts, [&](platform::Event&) { ++logouts; });
    social->logOut();
    runtime.advance(1);
    EXPECT_EQ(logouts, 1);
    EXPECT_FALSE(social->loggedIn());
    ASSERT_NE(social->leaderBoard(), nullptr);
    EXPECT_FALSE(social->leaderBoard()->isSignedIn());
    // The 1000 comes from kRewards, read when the manager was made. An id that is not configured
    // gives null, as the next check shows, so callers have to test the result before using it.
    EXPECT_EQ(social->getRewardByID(SocialActionReward::FACEBOOK_REWARD)->rewardValue, 1000);
    EXPECT_EQ(social->getRewardByID("twitter_reward"), nullptr);
}

}  // namespace
}  // namespace quorvale
