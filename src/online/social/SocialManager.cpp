/*
 * Turns logins, stories and wall posts into calls on the FacebookAPI wrapper and reports the
 * outcomes to the manager's own listeners. Work asked for while logged out is kept as one pending
 * action, and startLogin() opens a wait marked by waiting_. The wrapper's event or a zero-delay
 * timer ends that wait in onLoginAnswer(), which handles the reward and the pending action and
 * then reports. The wrapper is made by init(), or by the first login if that comes sooner. A
 * reward can be paid only if deserializeRewards() has run before the login succeeds.
 */
#include "online/social/SocialManager.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/net/KivNetConnection.hpp"
#include "platform/Settings.hpp"
#include "progress/inventory/CatalogItemKey.hpp"

namespace quorvale {

SocialManager::Options SocialManager::gameOptions() {
    Options options;
    options.appId = platform::Settings::get(APP_ID_SETTING, DEFAULT_APP_ID);
    options.monitor = &KivNetConnection::instance();
    options.isConnected = [] { return KivNetConnection::instance().isConnected(); };
    return options;
}

SocialManager::SocialManager(std::unique_ptr<ISocialExtension> social, std::unique_ptr<IGamesServiceExtension> games,
                             Options options, platform::Runtime& runtime)
    : social_(std::move(social)), games_(std::move(games)), options_(std::move(options)), runtime_(runtime) {
    // The leaderboard works on games_, which therefore must not be null. Member order destroys it
    // before games_, and the wrapper before social_.
    leaderBoard_ = std::make_unique<LeaderboardGoogle>(*games_);
    leaderBoard_->initialize("");
}

SocialManager::~SocialManager() { destroy(); }

void SocialManager::destroy() {
    stopTimers();
    waiting_ = false;
    if (api_) {
        // Listeners go first, so nothing the wrapper sends while closing reaches this manager.
        // api_ stays set, so a later init() returns at once.
        api_->removeAllListeners(this);
        api_->destroy();
    }
    if (leaderBoard_) leaderBoard_->destroy();
}

void SocialManager::init() {
    if (api_) return;
    api_ = std::make_unique<FacebookAPI>(*social_, options_.monitor, options_.isConnected);
    // LOGGED_IN is not passed on here, because onLoginAnswer() sends it after its own work.
    // Listening starts before api_->init(), so an event sent during that call is heard.
    for (const auto* type : {&SocialEvents::GRAPH_POSTED, &SocialEvents::LOGGED_OUT}) {
        api_->addEventListener(*type, this,
                               [this](platform::Event& e) { dispatchEventWith(e.type(), false, e.data()); });
    }
    api_->init(options_.appId);
}

bool SocialManager::loggedIn() const { return api_ && api_->checkLoggedInFacebook(); }
bool SocialManager::hasOGPermission() const { return api_ && api_->OGPermissionsGranted(); }
bool SocialManager::facebookDisabled() const { return api_ && api_->disabled(); }

void SocialManager::logIn() { startLogin(); }

void SocialManager::startLogin() {
    if (!api_) init();
    // A second request during a wait adds no second listener, which would handle the same answer
    // twice.
    if (!waiting_) {
        waiting_ = true;
        api_->addEventListener(SocialEvents::LOGGED_IN, this, [this](platform::Event& e) {
            const auto* answer = e.dataAs<SocialLoginData>();
            onLoginAnswer(answer != nullptr && answer->status);
        });
    }
    // The network is not there, or it already holds a login: either way the answer is known now.
    if (!api_->started()) {
        answerLater(false);
        return;
    }
    if (!api_->loginFacebook()) {
        answerLater(true);
        return;
    }
    // A repeated login starts the full wait again. With the default limit, an answer at 130,000 ms
    // means listeners hear false at 120,000 and the real outcome at 130,000; waiting_ stays true
    // in between.
    runtime_.cancel(timeoutTimer_);
    timeoutTimer_ = runtime_.callLater(options_.loginTimeoutMs, [this] {
        timeoutTimer_ = 0;
        Trace::line("SocialManager: no answer to the login in time");
        // Still listening: a late answer is carried out and sent too.
        dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{false});
    });
}

// Delivers a known answer on a later loop turn, so logIn() has returned before LOGGED_IN is sent.
// Asking again replaces the scheduled answer, so the latest status is delivered.
void SocialManager::answerLater(bool status) {
    runtime_.cancel(answerTimer_);
    answerTimer_ = runtime_.callLater(0, [this, status] {
        answerTimer_ = 0;
        onLoginAnswer(status);
    });
}

void SocialManager::stopTimers() {
    runtime_.cancel(answerTimer_);
    runtime_.cancel(timeoutTimer_);
    answerTimer_ = timeoutTimer_ = 0;
}

void SocialManager::onLoginAnswer(bool status) {
    // The first answer closes the wait; a further one finds waiting_ false and is dropped.
    if (!waiting_) return;
    waiting_ = false;
    api_->removeEventListener(SocialEvents::LOGGED_IN, this);
    stopTimers();
    if (status) {
        grantLoginReward();
        analytics_.isFbLogged = true;
        if (pendingAction_ == DELAYED_ACTION_POSTWALL) {
            api_->postFeedFacebook();
        } else if (pendingAction_ == DELAYED_ACTION_POSTGRAGH && pendingStory_) {
            api_->postGraphFacebook(*pendingStory_);
        }
        // Cleared after a success only: a failed login keeps the action, and a later successful
        // one, even through logIn(), carries it out.
        pendingStory_.reset();
        pendingAction_ = DELAYED_ACTION_NONE;
    }
    dispatchEventWith(SocialEvents::LOGGED_IN, false, SocialLoginData{status});
}

void SocialManager::grantLoginReward() {
    IUserInventory* inventory = CommonManager::instance().inventory();
    if (inventory == nullptr || inventory->getQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK) != 0) return;
    const SocialActionReward* reward = getRewardByID(SocialActionReward::FACEBOOK_REWARD);
    // Fractions are cut: 2.7 grants 2, while 0.9 becomes 0 and is refused below. The upper limit
    // of 2,147,483,647 keeps the cast to int32 in range.
    const double amount = reward != nullptr ? std::floor(reward->rewardValue) : 0;
    if (reward == nullptr || reward->rewardName.empty() || !(amount >= 1) ||
        amount > std::numeric_limits<std::int32_t>::max()) {
        Trace::warning("SocialManager: no login reward is configured; it is granted at a later login");
        return;
    }
    // The marker is what makes the quantity check above skip later logins; it is saved together
    // with the reward.
    inventory->addQuantity(CatalogItemKey::SOCIAL_REWARD_FACEBOOK, 1);
    inventory->addQuantity(reward->rewardName, static_cast<std::int32_t>(amount));
    inventory->save();
}

void SocialManager::postGraghFacebook(std::shared_ptr<const FacebookGraphObject> story, bool checkLoggedIn) {
    if (!story) return;
    if (loggedIn()) {
        api_->postGraphFacebook(*story);
        return;
    }
    if (!checkLoggedIn) return;
    // Only one action can wait, so this replaces an earlier wall post or story.
    pendingAction_ = DELAYED_ACTION_POSTGRAGH;
    pendingStory_ = std::move(story);
    startLogin();
}

void SocialManager::postToWall() {
    if (loggedIn()) {
        api_->postFeedFacebook();
        analytics_.isWallPosted = true;
        return;
    }
    pendingAction_ = DELAYED_ACTION_POSTWALL;
    pendingStory_.reset();
    startLogin();
}

void SocialManager::logOut() {
    if (api_) api_->logoutFacebook();
}

void SocialManager::deserializeRewards(const pugi::xml_node& xml) {
    // Built aside and moved in whole, so a configuration without the item clears the earlier
    // rewards.
    std::map<std::string, SocialActionReward> rewards;
    if (pugi::xml_node item = xml.child("facebookLogin").child("item")) {
        SocialActionReward reward;
        // A missing key gives an empty name and a missing value gives 0; grantLoginReward()
        // refuses both.
        reward.rewardName = item.attribute("key").as_string();
        const double value = item.attribute("value").as_double(0);
        reward.rewardValue = std::isfinite(value) ? value : 0;
        rewards[SocialActionReward::FACEBOOK_REWARD] = reward;
    } else {
        Trace::warning("SocialManager: the game configuration names no login reward");
    }
    rewards_ = std::move(rewards);
}

// The pointer leads into rewards_ and is invalid once deserializeRewards() runs again; null means
// no such reward.
const SocialActionReward* SocialManager::getRewardByID(const std::string& socialID) const {
    auto it = rewards_.find(socialID);
    return it != rewards_.end() ? &it->second : nullptr;
}

}  // namespace quorvale
