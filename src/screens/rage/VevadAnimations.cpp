/*
 * Plays named movies one after another, loading each when its turn comes. A show call fills the
 * queue; playNext() takes the front name and asks the animation master for it; the answer reaches
 * onMovie(), which puts the movie on the display and the juggler; its "complete" leads back to
 * playNext(). Idle loops without a "complete" listener, so the chain rests there until the next
 * show call. request_ ties the steps together: each new request and each withdraw() raises it, and
 * an answer carrying an older number is disposed instead of shown.
 */
#include "screens/rage/VevadAnimations.hpp"

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "screens/rage/Retire.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

const std::vector<std::string>& VevadAnimations::movieNames() {
    static const std::vector<std::string> names{IDLE,
                                                RUN_OUT,
                                                RUN_INTO,
                                                FIRED_UP,
                                                COOL_DOWN,
                                                ABILITY_MAGNET_42,
                                                ABILITY_MAGNET_84,
                                                ABILITY_INCREASE_TIME,
                                                ABILITY_SURVIVE_HIT,
                                                ABILITY_WEAPON_1,
                                                ABILITY_WEAPON_2,
                                                ABILITY_WEAPON_3,
                                                ABILITY_MOVE_FASTER,
                                                ABILITY_BACKPACK,
                                                ABILITY_MONK_DISCOUNT_10,
                                                ABILITY_MONK_DISCOUNT_20};
    return names;
}

// The three increase-time keys share one movie, so 13 keys lead to 11 movies. Together with idle,
// run-out, run, fired-up and cool-down these make the 16 entries of movieNames(); a movie added
// here belongs there too.
const std::map<std::string, std::string>& VevadAnimations::powerTable() {
    static const std::map<std::string, std::string> table{{"rage-increase-time-10", ABILITY_INCREASE_TIME},
                                                          {"rage-increase-time-20", ABILITY_INCREASE_TIME},
                                                          {"rage-increase-time-30", ABILITY_INCREASE_TIME},
                                                          {"rage-survive-hit-1", ABILITY_SURVIVE_HIT},
                                                          {"rage-magnet-ability-42", ABILITY_MAGNET_42},
                                                          {"rage-magnet-ability-84", ABILITY_MAGNET_84},
                                                          {"rage-specific-weapon-1", ABILITY_WEAPON_1},
                                                          {"rage-specific-weapon-2", ABILITY_WEAPON_2},
                                                          {"rage-specific-weapon-3", ABILITY_WEAPON_3},
                                                          {"rage-move-faster", ABILITY_MOVE_FASTER},
                                                          {"rage-monk-discount-10", ABILITY_MONK_DISCOUNT_10},
                                                          {"rage-monk-discount-20", ABILITY_MONK_DISCOUNT_20},
                                                          {"rage-backpack", ABILITY_BACKPACK}};
    return table;
}

VevadAnimations::VevadAnimations() { setTouchable(false); }

VevadAnimations::~VevadAnimations() { withdraw(); }

void VevadAnimations::init() {
    if (destroyed_) return;
    // Until this copy is made powers_ is empty and key lookups find nothing, whereas showByType()
    // and showByTypes() work without it.
    powers_ = powerTable();
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    // The movie asked for here is not meant for show, so it is disposed at once. The ready_ test
    // lets READY go out a single time even if init() is called again.
    auto answered = [this](std::shared_ptr<flump::Movie> movie) {
        if (movie) movie->dispose();
        if (ready_ || destroyed_) return;
        ready_ = true;
        dispatchEventWith(READY);
    };
    if (flump == nullptr) {
        answered(nullptr);
        return;
    }
    // The address of ready_ serves as a second owner, distinct from this. A show call made before
    // the answer runs withdraw(), which drops the callbacks owned by this; under that owner the
    // readiness request would be lost with them.
    flump->loadAnimation(LIBRARY, RUN_INTO, &ready_, answered);
}

std::vector<std::string> VevadAnimations::getAnimationTypesFromRageKeys(const std::vector<std::string>& keys) const {
    std::vector<std::string> types;
    types.reserve(keys.size());
    for (const std::string& key : keys) {
        auto it = powers_.find(key);
        // An unknown key still takes a place, so entry i of the result belongs to key i. The empty
        // name may be passed on to showByTypes(), as playNext() skips it.
        types.push_back(it != powers_.end() ? it->second : std::string());
    }
    return types;
}

void VevadAnimations::showByRageKey(const std::string& key) {
    auto it = powers_.find(key);
    if (it != powers_.end()) showByType(it->second);
}

void VevadAnimations::showByType(const std::string& type) { start({type}, type != RUN_OUT); }

void VevadAnimations::showByTypes(const std::vector<std::string>& types) { start(types, true); }

void VevadAnimations::start(std::vector<std::string> types, bool idleAfter) {
    if (destroyed_) return;
    removeMovie();
    // Raising request_ here makes the answer to the previous sequence's request stale, whatever
    // moment it arrives.
    withdraw();
    // For example, {"", "vevad_power_sword"} with idleAfter becomes "", sword, idle: the empty
    // entry is skipped, the sword movie plays once, and idle then loops.
    queue_.assign(types.begin(), types.end());
    if (idleAfter) queue_.push_back(IDLE);
    playNext();
}

void VevadAnimations::playNext() {
    // A movie that cannot be had is answered at once, inside loadAnimation; the loop plays on
    // from there instead of recursing.
    while (!destroyed_) {
        // Reached when a run-out movie has finished, or when the last queued movie could not be
        // had. In the other cases the finished movie stays on the display until onMovie() replaces
        // it, so there is no empty gap while the next one loads.
        if (queue_.empty()) {
            removeMovie();
            current_.clear();
            return;
        }
        std::string type = queue_.front();
        queue_.pop_front();
        if (type.empty()) continue;
        current_ = type;
        // The sound starts with the request, not with the movie, and so is heard even when the
        // movie turns out to be missing. Idle, run, run-out and cool-down are silent; a name
        // outside those and fired-up counts as an earned power.
        if (ISoundManager* sound = CommonManager::instance().soundManager()) {
            if (type == FIRED_UP) {
                sound->playSound(FLAME_UP_SOUND);
            } else if (type != IDLE && type != RUN_INTO && type != RUN_OUT && type != COOL_DOWN) {
                sound->playSound(EARN_POWER_SOUND);
            }
        }
        IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
        if (flump == nullptr) continue;
        const unsigned request = ++request_;
        // inCall: the answer comes inside loadAnimation; missing: that answer had no movie.
        auto inCall = std::make_shared<bool>(true);
        auto missing = std::make_shared<bool>(false);
        waiting_ = true;
        flump->loadAnimation(LIBRARY, type, this, [this, request, inCall, missing](std::shared_ptr<flump::Movie> m) {
            // An immediate answer without a movie is just noted, and the loop takes the next name.
            // A later one goes to onMovie(), which must call playNext() itself because the loop
            // has returned by then.
            if (*inCall && !m && request == request_) {
                *missing = true;
                waiting_ = false;
                return;
            }
            onMovie(request, std::move(m));
        });
        *inCall = false;
        // Here the movie is either on show already or still awaited; its "complete" or its answer
        // will continue the queue.
        if (!*missing) return;
    }
}

void VevadAnimations::onMovie(unsigned request, std::shared_ptr<flump::Movie> movie) {
    if (destroyed_ || request != request_) {
        if (movie) movie->dispose();
        return;
    }
    // Besides clearing waiting_, this raises request_, so a second answer to the same request
    // would be refused.
    withdraw();
    removeMovie();
    if (!movie) {
        playNext();
        return;
    }
    movie_ = std::move(movie);
    movie_->setTouchable(false);
    if (current_ != IDLE) {
        movie_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { onComplete(); });
        movie_->goTo(0);
        movie_->playOnce();
    } else {
        movie_->loop();
    }
    addChild(movie_);
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie_);
}

void VevadAnimations::onComplete() {
    // The next step disposes the finished movie, which the movie allows from its own "complete".
    playNext();
}

void VevadAnimations::removeMovie() {
    if (!movie_) return;
    // movie_ is emptied before the movie is taken down, so movie() no longer hands it out while
    // that happens.
    auto movie = std::move(movie_);
    movie_.reset();
    retireMovie(movie, this);
}

void VevadAnimations::withdraw() {
    waiting_ = false;
    ++request_;
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        flump->removeCallBack(LIBRARY, this);
    }
}

void VevadAnimations::destroy() {
    if (destroyed_) return;
    withdraw();
    if (IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation()) {
        // withdraw() covers the callbacks owned by this; the request from init() has its own owner
        // and must be removed separately, or its answer would reach a destroyed group.
        flump->removeCallBack(LIBRARY, &ready_);
    }
    removeMovie();
    destroyed_ = true;
    queue_.clear();
    powers_.clear();
    current_.clear();
}

void VevadAnimations::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
