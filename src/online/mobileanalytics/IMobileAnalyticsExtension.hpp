#pragma once

#include <string>

namespace quorvale {

// The mobile analytics service's native extension ("com.kivandor.MobileAnalytics"). isOpen: its
// context could be opened on this device.
class IMobileAnalyticsExtension {
public:
    virtual ~IMobileAnalyticsExtension() = default;
    virtual bool isOpen() const = 0;
    virtual void startSession(const std::string& appKey) = 0;
};

// The desktop has no mobile analytics extension.
class NullMobileAnalyticsExtension final : public IMobileAnalyticsExtension {
public:
    bool isOpen() const override { return false; }
    void startSession(const std::string&) override {}
};

}  // namespace quorvale
