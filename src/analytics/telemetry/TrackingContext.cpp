/*
 * Holds the ids given or created at start and maps play ids to their contexts, with at most one
 * play being current.
 */
#include "analytics/telemetry/TrackingContext.hpp"

#include "analytics/telemetry/EventMessage.hpp"

namespace quorvale::telemetry {

TrackingContext::TrackingContext(std::string appId, std::string hostId, bool isDebugMode)
    : appId_(std::move(appId)),
      hostId_(std::move(hostId)),
      appInstanceId_(newUid()),
      sessionId_(newUid()),
      debug_(isDebugMode) {}

void TrackingContext::setGamePlayContext(const GamePlayContext& context) {
    plays_[context.gamePlayId] = context;
    current_ = context.gamePlayId;
}

std::optional<GamePlayContext> TrackingContext::getGamePlayContext(const std::optional<std::string>& gamePlayId) const {
    const std::optional<std::string>& id = gamePlayId ? gamePlayId : current_;
    if (!id) return std::nullopt;
    auto it = plays_.find(*id);
    if (it == plays_.end()) return std::nullopt;
    return it->second;
}

// Only the current mark is dropped, and only if it is this play's: a newer play stays current, and
// the cleared one can still be found by id.
void TrackingContext::clearGamePlayContext(const std::string& gamePlayId) {
    if (current_ && *current_ == gamePlayId) current_.reset();
}

}  // namespace quorvale::telemetry
