#pragma once

#include "app/api/ICommand.hpp"

namespace quorvale {

// Submits the achievements the player's progress has earned so far, then shows the games service's
// achievements view; handed to the sign-in when the player asks for achievements while not signed in.
//   1: more than 1 level open        2: more than 10 levels open      3: more than 30 levels open
//   4: all 60 levels open and a star on the last level ("060")        5: no rage power locked
class CommandShowAchievements : public ICommand {
public:
    static constexpr int ALL_LEVELS = 60;
    static inline const char* const LAST_LEVEL_ID = "060";

    void execute() override;
};

}  // namespace quorvale
