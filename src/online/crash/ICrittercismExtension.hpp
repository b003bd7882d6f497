#pragma once

#include <string>

namespace quorvale {

// The crash-reporting service's native extension ("com.kivandor.Crittercism"). isOpen: its context
// could be opened on this device.
class ICrittercismExtension {
public:
    virtual ~ICrittercismExtension() = default;
    virtual bool isOpen() const = 0;
    virtual void enableLogging(bool enableLogging) = 0;
    virtual void initialize(const std::string& appId) = 0;
    virtual void setUsername(const std::string& username) = 0;
    virtual void leaveBreadcrumb(const std::string& breadcrumb) = 0;
    virtual void logHandledException(const std::string& stackTrace) = 0;
};

// The desktop has no crash-reporting extension.
class NullCrittercismExtension final : public ICrittercismExtension {
public:
    bool isOpen() const override { return false; }
    void enableLogging(bool) override {}
    void initialize(const std::string&) override {}
    void setUsername(const std::string&) override {}
    void leaveBreadcrumb(const std::string&) override {}
    void logHandledException(const std::string&) override {}
};

}  // namespace quorvale
