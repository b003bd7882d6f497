#pragma once

#include <memory>
#include <string>

#include "analytics/IMobileAnalyticsSession.hpp"
#include "online/mobileanalytics/IMobileAnalyticsExtension.hpp"

namespace quorvale {

// The mobile analytics wrapper: forwards the session start to the extension function of the same
// name when the extension's context was opened; otherwise it does nothing. The service has no
// platform rule of its own, so an opened fake works on the desktop too. The key is never logged.
class MobileAnalytics final : public IMobileAnalyticsSession {
public:
    static inline const std::string EXTENSION_ID = "com.kivandor.MobileAnalytics";

    explicit MobileAnalytics(std::unique_ptr<IMobileAnalyticsExtension> extension) : extension_(std::move(extension)) {}

    bool isSupported() const { return extension_ != nullptr && extension_->isOpen(); }
    void startSession(const std::string& appKey) override;

private:
    std::unique_ptr<IMobileAnalyticsExtension> extension_;
};

}  // namespace quorvale
