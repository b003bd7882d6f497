/*
 * Connects level numbers and achievement numbers to the ids of a games service, and holds back
 * what cannot be sent yet. initialize() reads the achievement ids, subscribes to the service and
 * restores the kept items. A sign-in then sends the kept achievements and asks for the leaderboard
 * list; the list's arrival fills LEADERBOARD_IDS, sends the kept scores and runs the command given
 * to login(). Each change to the kept items is written to local storage, so they outlast a
 * restart.
 */
#include "online/games/LeaderboardGoogle.hpp"

#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Settings.hpp"

namespace quorvale {

namespace {

// A whole number of decimal digits only ("01" is 1); none for anything else.
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    if (text.empty()) return std::nullopt;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the number, as in "12a", and a value too large for int both give none.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

}  // namespace

LeaderboardGoogle::LeaderboardGoogle(IGamesServiceExtension& service) : service_(service) {}

LeaderboardGoogle::~LeaderboardGoogle() { destroy(); }

// The listeners capture this and are registered under it, so they have to go before the object
// does.
void LeaderboardGoogle::destroy() { service_.removeAllListeners(this); }

std::optional<int> LeaderboardGoogle::levelNumberOf(const std::string& name) {
    std::istringstream words(name);
    std::string first, second;
    // Words after the second are ignored, and a single word such as "Level" gives none.
    if (!(words >> first >> second)) return std::nullopt;
    return wholeNumber(second);
}

void LeaderboardGoogle::initialize(const std::string& /*login*/) {
    // A second call returns here, so the listeners are not registered twice.
    if (available_ || !service_.isSupported()) return;
    available_ = true;
    std::istringstream ids(platform::Settings::get(ACHIEVEMENT_IDS_SETTING, DEFAULT_ACHIEVEMENT_IDS));
    std::string id;
    for (int number = 1; number <= 5 && std::getline(ids, id, ','); ++number) {
        // An empty item is skipped but still uses up its number: "a,,c" gives ids to 1 and 3 and
        // none to 2.
        if (!id.empty()) ACHIEVEMENTS_IDS[number] = id;
    }
    service_.addEventListener(GamesServiceEvent::SIGN_IN_SUCCEEDED, this, [this](platform::Event&) { onSignedIn(); });
    service_.addEventListener(GamesServiceEvent::SIGN_IN_FAILED, this,
                              [](platform::Event&) { Trace::line("LeaderboardGoogle: sign-in failed"); });
    service_.addEventListener(GamesServiceEvent::LEADERBOARDS_LOADED, this, [this](platform::Event& e) {
        // Cleared before the list is handled, so a later sign-in or score can ask again.
        listRequested_ = false;
        if (const auto* list = e.dataAs<LeaderboardListData>()) onListLoaded(*list);
    });
    service_.addEventListener(GamesServiceEvent::LEADERBOARDS_FAILED, this, [this](platform::Event&) {
        listRequested_ = false;
        Trace::line("LeaderboardGoogle: the leaderboard list failed to load");
    });
    service_.addEventListener(GamesServiceEvent::SCORE_SUBMITTED, this,
                              [](platform::Event&) { Trace::line("LeaderboardGoogle: score submitted"); });
    service_.addEventListener(GamesServiceEvent::SCORE_SUBMISSION_FAILED, this,
                              [](platform::Event&) { Trace::line("LeaderboardGoogle: score submission failed"); });
    service_.addEventListener(GamesServiceEvent::LEADERBOARD_VIEW_DISMISSED, this,
                              [](platform::Event&) { Trace::line("LeaderboardGoogle: leaderboard view dismissed"); });
    // Runs after the achievement ids are set, because loadKept() drops numbers without an id, and
    // before onSignedIn(), which sends what was kept.
    loadKept();
    // A player the service still knows from an earlier run: the ids come with the list.
    if (service_.isSignedIn()) onSignedIn();
}

bool LeaderboardGoogle::isSignedIn() const { return available_ && service_.isSignedIn(); }

void LeaderboardGoogle::login(std::shared_ptr<ICommand> command) {
    if (!available_ || isSignedIn()) return;
    // Replaces a command still waiting from an earlier login, even when this call brings none.
    pending_ = std::move(command);
    service_.signIn();
}

void LeaderboardGoogle::logout() {
    if (isSignedIn()) service_.signOut();
}

void LeaderboardGoogle::onSignedIn() {
    if (!keptAchievements_.empty()) {
        // at() finds an id for each number, since both places that insert into keptAchievements_
        // check ACHIEVEMENTS_IDS first. Achievements need no leaderboard list, so they go out
        // before it is asked for.
        for (int number : keptAchievements_) submitAchievement(ACHIEVEMENTS_IDS.at(number));
        keptAchievements_.clear();
        saveKept();
    }
    requestList();
}

void LeaderboardGoogle::requestList() {
    // One request at a time: the flag stays set until the service reports the list loaded or
    // failed.
    if (listRequested_) return;
    listRequested_ = true;
    service_.loadLeaderboards();
}

void LeaderboardGoogle::onListLoaded(const LeaderboardListData& list) {
    for (const auto& entry : list.leaderboards) {
        // The number is turned back into text, so "Level 01" is stored under "1", the key the
        // lookups build. If two entries name the same level, the later id wins.
        if (auto number = levelNumberOf(entry.name)) LEADERBOARD_IDS[std::to_string(*number)] = entry.id;
    }
    listLoaded_ = true;
    submitKeptScores();
    // Moved out before it runs, so the command runs once and a later list finds none waiting.
    if (auto command = std::move(pending_)) {
        pending_.reset();
        command->execute();
    }
}

void LeaderboardGoogle::submitKeptScores() {
    // When signed out by the time the list arrives, the scores stay kept for the next sign-in.
    if (keptScores_.empty() || !isSignedIn()) return;
    for (const auto& [level, score] : keptScores_) {
        auto id = LEADERBOARD_IDS.find(std::to_string(level));
        if (id != LEADERBOARD_IDS.end()) submitScore(id->second, score);
    }
    // Also drops scores whose level the list does not name.
    keptScores_.clear();
    saveKept();
}

void LeaderboardGoogle::showAchievements() {
    if (isSignedIn()) service_.showAchievements();
}

void LeaderboardGoogle::showLeaderboardByLevelNum(int levelNum) {
    if (!isSignedIn()) return;
    auto id = LEADERBOARD_IDS.find(std::to_string(levelNum));
    if (id != LEADERBOARD_IDS.end()) showLeaderboard(id->second);
}

void LeaderboardGoogle::showLeaderboard(const std::string& leaderboardID) {
    if (isSignedIn()) service_.showLeaderboard(leaderboardID);
}

void LeaderboardGoogle::submitScoreByLevelNum(int levelNum, int score) {
    if (!available_) return;
    // Needs the list as well as the sign-in: before it arrives, a missing id does not yet mean
    // that the level has no leaderboard.
    if (isSignedIn() && listLoaded_) {
        auto id = LEADERBOARD_IDS.find(std::to_string(levelNum));
        if (id != LEADERBOARD_IDS.end()) submitScore(id->second, score);
        return;
    }
    auto [kept, added] = keptScores_.try_emplace(levelNum, score);
    // With 300 kept for a level, 250 or another 300 changes nothing, while 400 replaces it and is
    // saved.
    if (!added && kept->second >= score) return;
    kept->second = score;
    saveKept();
    // Asks again in case an earlier list request failed; it does nothing while one is under way.
    if (isSignedIn()) requestList();
}

void LeaderboardGoogle::submitScore(const std::string& leaderboardID, int score) {
    if (isSignedIn()) service_.submitScore(leaderboardID, score);
}

void LeaderboardGoogle::submitAchievementByNum(int achievementNum) {
    auto id = ACHIEVEMENTS_IDS.find(achievementNum);
    if (!available_ || id == ACHIEVEMENTS_IDS.end()) return;
    if (isSignedIn()) {
        submitAchievement(id->second);
    } else if (keptAchievements_.insert(achievementNum).second) {
        saveKept();
    }
}

void LeaderboardGoogle::submitAchievement(const std::string& achievementID) {
    if (isSignedIn()) service_.unlockAchievement(achievementID);
}

void LeaderboardGoogle::loadKept() {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    const LocalValue stored = storage->getValue(PENDING_KEY);
    if (stored.isNull()) return;
    // With exceptions turned off, malformed text gives a discarded value, which the is_object()
    // test below rejects.
    const auto kept = nlohmann::json::parse(stored.textForm(), nullptr, false);
    if (!kept.is_object()) {
        Trace::warning("LeaderboardGoogle: the kept scores cannot be read; they are dropped");
        return;
    }
    if (auto scores = kept.find("scores"); scores != kept.end() && scores->is_object()) {
        for (const auto& [level, score] : scores->items()) {
            auto number = wholeNumber(level);
            // Entries with an unusable level or score are skipped one by one; the rest are still
            // restored.
            if (number && *number > 0 && score.is_number_integer()) keptScores_[*number] = score.get<int>();
        }
    }
    if (auto achievements = kept.find("achievements"); achievements != kept.end() && achievements->is_array()) {
        for (const auto& number : *achievements) {
            if (number.is_number_integer() && ACHIEVEMENTS_IDS.contains(number.get<int>()))
                keptAchievements_.insert(number.get<int>());
        }
    }
}

void LeaderboardGoogle::saveKept() const {
    ILocalStorage* storage = CommonManager::instance().localStorage();
    if (storage == nullptr) return;
    // Both parts are written even when empty, so saving after a submission overwrites the items
    // already sent.
    nlohmann::json kept = {{"scores", nlohmann::json::object()}, {"achievements", nlohmann::json::array()}};
    // JSON object keys are text, so level 12 with 300 becomes "12": 300, and loadKept() reads the
    // key back through wholeNumber().
    for (const auto& [level, score] : keptScores_) kept["scores"][std::to_string(level)] = score;
    for (int number : keptAchievements_) kept["achievements"].push_back(number);
    storage->saveValue(PENDING_KEY, kept.dump(), true);
}

}  // namespace quorvale
