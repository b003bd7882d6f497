#pragma once

#include <string>

namespace quorvale {

// Word keys of the localisation file.
struct LocalizationConstants {
    // Title and text of the daily reward reminder.
    static inline const std::string NOTIFICATION_TITLE = "notificationTitle";
    static inline const std::string NOTIFICATION_MESSAGE = "notificationMessage";
};

}  // namespace quorvale
