#pragma once

#include <string>

namespace quorvale {

// The crash-reporting extension's wrapper, as the entry object starts it.
class ICrashReporting {
public:
    virtual ~ICrashReporting() = default;
    virtual void enableLogging(bool enabled) = 0;
    virtual void initialize(const std::string& appId) = 0;
};

}  // namespace quorvale
