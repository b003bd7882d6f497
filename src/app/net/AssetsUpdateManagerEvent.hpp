#pragma once

#include <optional>
#include <string>

namespace quorvale {

// Payload of "assetsupdatemanagerevent.update_progress": the update's progress, 0 to 1, never lower
// than the report before.
struct UpdateProgressData {
    double ratio = 0.0;
};

// Payload of "assetsupdatemanagerevent.update_complete". After a check, status tells whether a new
// update has been installed; the completion sent at once when nothing can be checked (no network, no
// update server) carries ratio 1 and no status instead.
struct UpdateCompleteData {
    std::optional<bool> status;
    std::optional<double> ratio;
};

struct AssetsUpdateManagerEvent {
    static inline const std::string UPDATE_PROGRESS = "assetsupdatemanagerevent.update_progress";
    static inline const std::string UPDATE_COMPLETE = "assetsupdatemanagerevent.update_complete";
};

}  // namespace quorvale
