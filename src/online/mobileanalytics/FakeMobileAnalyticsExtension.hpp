#pragma once

#include <string>
#include <vector>

#include "online/mobileanalytics/IMobileAnalyticsExtension.hpp"

namespace quorvale {

// A mobile analytics extension for development and tests, opened unless told otherwise: it records
// each call as "function(argument)" and traces the session start without its key.
class FakeMobileAnalyticsExtension final : public IMobileAnalyticsExtension {
public:
    std::vector<std::string> calls;
    bool open = true;

    bool isOpen() const override { return open; }
    void startSession(const std::string& appKey) override;
};

}  // namespace quorvale
