#pragma once

#include <string>

#include "app/core/CommonConstants.hpp"

namespace quorvale {

// The keys of the level-failed screen's moving parts, as its transitions receive them, and its margin.
struct LevelFailConstants {
    static inline const std::string CLOSE_BUTTON = "CLOSE_BUTTON_OBJECT";
    static inline const std::string SAVE_ME_BUTTON = "SAVE_ME_BUTTON_OBJECT";
    static inline const std::string FAIL_IMG = "FAIL_IMG";
    static inline const std::string BACKGROUND = "BACK_OBJECT";
    static inline const std::string CURRENCY_BALANCE = "CURRENCY_BALANCE";
    static double PADDING() { return 5 * CommonConstants::ASSETS_SCALE_FACTOR; }
};

}  // namespace quorvale
