/*
 * Gives screens distinct string names, each with the prefix "PanelNames.";
 * NetConnectionStandInPanel, for one, takes NET as its panel name. Being inline, the constants
 * have one definition shared by all files that include them.
 */
#pragma once

#include <string>

namespace quorvale {

// Screen names: a screen keeps one as its panel name, and some send it in their close data.
struct PanelNames {
    static inline const std::string MESSAGE_PANEL = "PanelNames.messagePanel";
    // The part after the prefix is written with underscores in some names and in camel case in
    // others, so use the constant rather than building the string.
    static inline const std::string LEVEL_FAIL = "PanelNames.level_fail";
    static inline const std::string LEVEL_COMPLETE = "PanelNames.level_complete";
    static inline const std::string OPTIONS = "PanelNames.options";
    static inline const std::string RAGE = "PanelNames.rage";
    static inline const std::string LEVEL_SELECT = "PanelNames.level_select";
    static inline const std::string PRELOADER = "PanelNames.preloader";
    static inline const std::string GAME_OVER = "PanelNames.gameOver";
    static inline const std::string HELP = "PanelNames.help";
    static inline const std::string NET = "PanelNames.net";
    static inline const std::string ARE_YOU_SURE = "PanelNames.areYouSure";
    static inline const std::string IN_GAME_STORE = "PanelNames.inGameStore";
    static inline const std::string IN_APP_STORE = "PanelNames.inAppStore";
    static inline const std::string DAILY_REWARDS = "PanelNames.dailyRewards";
};

}  // namespace quorvale
