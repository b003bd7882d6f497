#pragma once

#include <string>

namespace quorvale {

// One story to publish on the social network: the story's object id and the action path
// ("me/quorvale:conquer"), both from the social-post configuration. The kind of story is its type.
struct FacebookGraphObject {
    virtual ~FacebookGraphObject() = default;
    std::string graphObjectUrl;
    std::string graphRequest;
};

// A finished level.
struct FacebookLevelGraphObject : FacebookGraphObject {
    int shurikens = 0;  // stars earned
    int score = 0;
    int coins = 0;               // coins of the level's star rewards
    std::string time_remaining;  // whole seconds left, as decimal text
    int scrolls_collected = 0;
    int enemies_defeated = 0;
    int scrolls_total = 0;
    int enemies_total = 0;
};

// A weapon bought in a level; the weapon is the story's object.
struct FacebookWeaponGraphObject : FacebookGraphObject {};

}  // namespace quorvale
