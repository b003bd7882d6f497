#pragma once

#include "app/api/ICommand.hpp"

namespace quorvale {

// Shows the games service's leaderboard of one level; handed to the sign-in when the player asks for
// the leaderboard while not signed in.
class CommandShowLeaderboard : public ICommand {
public:
    // levelNum: the level's global index + 1.
    explicit CommandShowLeaderboard(int levelNum) : levelNum_(levelNum) {}
    void execute() override;
    int levelNum() const { return levelNum_; }

private:
    int levelNum_;
};

}  // namespace quorvale
