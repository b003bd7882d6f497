/*
 * Records requests at once in public vectors and counters, and sends their answers as events from
 * timers on the runtime loop. The answering methods go through later(), which tracks its timers so
 * that the destructor can cancel them. Script fields such as signInSucceeds and listLoads are read
 * when the answer runs, so a change made before then still counts.
 */
#include "online/games/FakeGamesServiceExtension.hpp"

#include "app/core/Trace.hpp"

namespace quorvale {

FakeGamesServiceExtension::FakeGamesServiceExtension(bool signedIn, platform::Runtime& runtime)
    : runtime_(runtime), signedIn_(signedIn) {
    for (int level = 1; level <= 60; ++level)
        leaderboards.push_back({"Level " + std::to_string(level), "fake-leaderboard-" + std::to_string(level)});
}

// The pending answers capture this, so they must not run once the object is gone.
FakeGamesServiceExtension::~FakeGamesServiceExtension() {
    for (auto id : timers_) runtime_.cancel(id);
}

void FakeGamesServiceExtension::later(std::function<void()> answer) {
    // Timers that already ran are dropped first, so the list holds pending answers and does not
    // grow with each request.
    std::erase_if(timers_, [this](platform::Runtime::TimerId id) { return !runtime_.isScheduled(id); });
    timers_.push_back(runtime_.callLater(answerMs, std::move(answer)));
}

void FakeGamesServiceExtension::signIn() {
    ++signIns;
    later([this] {
        // The state changes before the event goes out, so a listener that asks isSignedIn() sees
        // the new answer. A refused sign-in also leaves the service signed out.
        signedIn_ = signInSucceeds;
        if (signInSucceeds) {
            dispatchEventWith(GamesServiceEvent::SIGN_IN_SUCCEEDED);
        } else {
            dispatchEventWith(GamesServiceEvent::SIGN_IN_FAILED, false, GamesServiceErrorData{"sign-in refused"});
        }
    });
}

void FakeGamesServiceExtension::showLeaderboard(const std::string& leaderboardId) {
    views.push_back("leaderboard " + leaderboardId);
    Trace::line("FakeGamesService: leaderboard " + leaderboardId + " shown");
    later([this] { dispatchEventWith(GamesServiceEvent::LEADERBOARD_VIEW_DISMISSED); });
}

void FakeGamesServiceExtension::showAchievements() {
    views.push_back("achievements");
    Trace::line("FakeGamesService: achievements shown");
}

void FakeGamesServiceExtension::submitScore(const std::string& leaderboardId, int score) {
    // Decided at the call: a sign-out before the answer does not turn a recorded score into a
    // failure.
    const bool taken = signedIn_;
    if (taken) {
        scores.push_back({leaderboardId, score});
        Trace::line("FakeGamesService: score " + std::to_string(score) + " on " + leaderboardId);
    }
    later([this, taken] {
        if (taken) {
            dispatchEventWith(GamesServiceEvent::SCORE_SUBMITTED);
        } else {
            dispatchEventWith(GamesServiceEvent::SCORE_SUBMISSION_FAILED, false,
                              GamesServiceErrorData{"not signed in"});
        }
    });
}

void FakeGamesServiceExtension::unlockAchievement(const std::string& achievementId) {
    if (!signedIn_) return;
    achievements.push_back(achievementId);
    Trace::line("FakeGamesService: achievement " + achievementId + " unlocked");
}

void FakeGamesServiceExtension::loadLeaderboards() {
    ++listRequests;
    later([this] {
        // Unlike a score, the sign-in state is checked at answer time, so signing out while
        // waiting gives LEADERBOARDS_FAILED.
        if (listLoads && signedIn_) {
            dispatchEventWith(GamesServiceEvent::LEADERBOARDS_LOADED, false, LeaderboardListData{leaderboards});
        } else {
            dispatchEventWith(GamesServiceEvent::LEADERBOARDS_FAILED, false, GamesServiceErrorData{"no list"});
        }
    });
}

}  // namespace quorvale
