#pragma once

#include <map>
#include <optional>
#include <string>

namespace quorvale::telemetry {

// One play attempt: its id and, when given, its mode and sub-mode.
struct GamePlayContext {
    std::string gamePlayId;
    std::optional<std::string> gameMode;
    std::optional<std::string> gameSubMode;
};

class ITrackingContext {
public:
    virtual ~ITrackingContext() = default;
    virtual const std::string& appId() const = 0;
    virtual const std::string& hostId() const = 0;
    virtual const std::string& appInstanceId() const = 0;
    virtual const std::string& sessionId() const = 0;
    virtual bool isDebugMode() const = 0;
    virtual const std::optional<std::string>& gamePlayId() const = 0;
    virtual void setGamePlayContext(const GamePlayContext& context) = 0;
    // The context of the given id, or of the current play when none is given; none when unknown.
    virtual std::optional<GamePlayContext> getGamePlayContext(
        const std::optional<std::string>& gamePlayId = std::nullopt) const = 0;
    virtual void clearGamePlayContext(const std::string& gamePlayId) = 0;
};

// The ids every event carries and the known play attempts. The app-instance and session ids are new at
// every start of the client; ended plays stay known by id for the rest of the run.
class TrackingContext : public ITrackingContext {
public:
    TrackingContext(std::string appId, std::string hostId, bool isDebugMode);

    const std::string& appId() const override { return appId_; }
    const std::string& hostId() const override { return hostId_; }
    const std::string& appInstanceId() const override { return appInstanceId_; }
    const std::string& sessionId() const override { return sessionId_; }
    bool isDebugMode() const override { return debug_; }
    const std::optional<std::string>& gamePlayId() const override { return current_; }
    void setGamePlayContext(const GamePlayContext& context) override;
    std::optional<GamePlayContext> getGamePlayContext(
        const std::optional<std::string>& gamePlayId = std::nullopt) const override;
    void clearGamePlayContext(const std::string& gamePlayId) override;

private:
    std::string appId_;
    std::string hostId_;
    std::string appInstanceId_;
    std::string sessionId_;
    bool debug_;
    std::optional<std::string> current_;
    std::map<std::string, GamePlayContext> plays_;
};

}  // namespace quorvale::telemetry
