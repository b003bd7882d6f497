/*
 * Supplies telemetry with its event sender, environment and file store, all built from the
 * settings given to the constructor. Each sender is a new object owned by the caller. The file
 * store is made on first request, stays owned by the factory and is handed out by reference, so
 * the factory must outlive its users.
 */
#include "analytics/telemetry/AppTrackingFactory.hpp"

#include "analytics/telemetry/AppEnvironment.hpp"
#include "platform/Files.hpp"

namespace quorvale::telemetry {

AppTrackingFactory::AppTrackingFactory(std::string serverUri, std::shared_ptr<IEnvironment> environment,
                                       std::filesystem::path storageFolder, platform::HttpOptions requestOptions)
    : server_(std::move(serverUri)),
      environment_(std::move(environment)),
      storage_(std::move(storageFolder)),
      options_(std::move(requestOptions)) {}

platform::HttpOptions AppTrackingFactory::defaultOptions() {
    platform::HttpOptions o;
    o.connectTimeoutMs = kConnectTimeoutMs;
    o.totalTimeoutMs = kRequestTimeoutMs;
    o.maxBodyBytes = 64 * 1024;  // the answer is not read
    // No redirect is followed, so a request goes to the configured address alone.
    o.maxRedirects = 0;
    return o;
}

std::unique_ptr<IEventSender> AppTrackingFactory::createEventSender() {
    return std::make_unique<HttpEventSender>(server_, options_);
}

std::shared_ptr<IEnvironment> AppTrackingFactory::createEnvironment(const std::string& userId,
                                                                    const std::string& deviceId,
                                                                    const std::optional<std::string>& appVersion) {
    // An environment given to the constructor wins, and the three arguments are then ignored.
    // Otherwise each call makes a new one.
    if (environment_) return environment_;
    return std::make_shared<AppEnvironment>(userId, deviceId, appVersion);
}

IFileSystem& AppTrackingFactory::createFileSystem() {
    // Later calls return the same object, so its users share one folder.
    if (!fileSystem_) {
        // An empty path stands for the platform's own storage folder.
        auto base = storage_.empty() ? platform::Files::storageFolder() : storage_;
        // The queue needs a subfolder of its own, because clearing the store without a name
        // deletes its entire folder.
        fileSystem_ = std::make_unique<AppFileSystem>(base / AppFileSystem::WORKING_FOLDER);
    }
    return *fileSystem_;
}

}  // namespace quorvale::telemetry
