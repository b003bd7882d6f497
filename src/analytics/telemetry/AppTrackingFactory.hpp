#pragma once

#include <memory>
#include <optional>
#include <string>

#include "analytics/telemetry/AppFileSystem.hpp"
#include "analytics/telemetry/HttpEventSender.hpp"
#include "analytics/telemetry/IEnvironment.hpp"

namespace quorvale::telemetry {

class ITrackingFactory {
public:
    virtual ~ITrackingFactory() = default;
    virtual std::unique_ptr<IEventSender> createEventSender() = 0;
    virtual std::shared_ptr<IEnvironment> createEnvironment(const std::string& userId, const std::string& deviceId = {},
                                                            const std::optional<std::string>& appVersion = {}) = 0;
    // The same file system on every call; it lives as long as the factory.
    virtual IFileSystem& createFileSystem() = 0;
};

// The game's factory: an HTTP sender to the server, the game's environment and the queue folder
// "AnalyticsEvents" in the storage folder.
class AppTrackingFactory : public ITrackingFactory {
public:
    // Time-outs of every telemetry request.
    static constexpr std::uint32_t kConnectTimeoutMs = 10'000;
    static constexpr std::uint32_t kRequestTimeoutMs = 20'000;

    // serverUri: the server's base address; there is no built-in server, so an empty one sends nothing
    // anywhere (every request fails at once and the events stay queued). storageFolder: where the queue
    // folder goes (empty: the storage folder).
    AppTrackingFactory(std::string serverUri, std::shared_ptr<IEnvironment> environment = nullptr,
                       std::filesystem::path storageFolder = {},
                       platform::HttpOptions requestOptions = defaultOptions());

    std::unique_ptr<IEventSender> createEventSender() override;
    std::shared_ptr<IEnvironment> createEnvironment(const std::string& userId, const std::string& deviceId = {},
                                                    const std::optional<std::string>& appVersion = {}) override;
    IFileSystem& createFileSystem() override;

    static platform::HttpOptions defaultOptions();

private:
    std::string server_;
    std::shared_ptr<IEnvironment> environment_;
    std::filesystem::path storage_;
    platform::HttpOptions options_;
    std::unique_ptr<AppFileSystem> fileSystem_;
};

}  // namespace quorvale::telemetry
