#pragma once

#include <string>

namespace quorvale {

// The item keys of the inventory and the store. Any other text is an ordinary item key too (a rage
// power, a floor's unlock key, whatever a store unit grants).
struct CatalogItemKey {
    static inline const std::string CURRENCY_SOFT = "currency-soft";
    static inline const std::string RAGE_LEVEL = "rage-level";
    static inline const std::string INFINITE_RAGE_LEVEL = "infinite-rage-level";
    static inline const std::string BASE_INFINITE_RAGE_LEVEL = "base-infinite-rage-level";
    static inline const std::string CHEAP_RAGE_LEVEL = "cheap-rage-level";
    static inline const std::string RAGE_MOVE_FASTER = "rage-move-faster";
    static inline const std::string RAGE_MONK_DISCOUNT_10 = "rage-monk-discount-10";
    static inline const std::string RAGE_MONK_DISCOUNT_20 = "rage-monk-discount-20";
    static inline const std::string SAVE_VEVAD = "save_vevad_pu";
    static inline const std::string SOCIAL_REWARD_FACEBOOK = "social_reward_facebook";
    static inline const std::string SOCIAL_REWARD_TWITTER = "social_reward_twitter";
    static inline const std::string STARS = "stars";
    static inline const std::string FLOOR_UNLOCK_STAR_COST = "floor-unlock-star-cost";

    // "star-" and "score-" followed by the three-digit level id: the stars earned on a level (its
    // existence marks the level finished) and its best score.
    static std::string getLevelStarKeyFrom(const std::string& levelId) { return STAR_LEVEL_PREFIX + levelId; }
    static std::string getLevelScoreKeyFrom(const std::string& levelId) { return SCORE_LEVEL_PREFIX + levelId; }

private:
    static inline const std::string STAR_LEVEL_PREFIX = "star-";
    static inline const std::string SCORE_LEVEL_PREFIX = "score-";
};

}  // namespace quorvale
