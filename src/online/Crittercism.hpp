#pragma once

#include <string>

#include "app/api/ICrashReporting.hpp"

namespace quorvale {

// The crash-reporting wrapper. The extension acts only on iOS and Android devices; on the desktop
// its calls do nothing beyond remembering what was asked (the application id is never logged).
class Crittercism : public ICrashReporting {
public:
    static Crittercism& getInstance();
    void enableLogging(bool enabled) override { logging_ = enabled; }
    void initialize(const std::string& appId) override { initialized_ = !appId.empty(); }
    bool loggingEnabled() const { return logging_; }
    bool isInitialized() const { return initialized_; }

private:
    Crittercism() = default;
    bool logging_ = false;
    bool initialized_ = false;
};

}  // namespace quorvale
