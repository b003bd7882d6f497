#pragma once

#include <memory>
#include <string>

#include "app/api/ICrashReporting.hpp"
#include "online/crash/ICrittercismExtension.hpp"
#include "online/extensions/SingleInstance.hpp"

namespace quorvale {

// The crash-reporting wrapper: forwards each operation to the extension function of the same name,
// but only where it is supported (a mobile manufacturer and an opened extension, worked out at each
// call); elsewhere every operation does nothing. The application id is never logged.
class Crittercism final : public ICrashReporting, public SingleInstance<Crittercism> {
public:
    static inline const std::string EXTENSION_ID = "com.kivandor.Crittercism";

    // Raises std::logic_error while another instance exists.
    Crittercism(std::string manufacturer, std::unique_ptr<ICrittercismExtension> extension);
    // The instance; the first call without one makes one with no extension.
    static Crittercism& getInstance();

    bool isSupported() const;
    void enableLogging(bool enableLogging) override;
    void initialize(const std::string& appId) override;
    void setUsername(const std::string& username);
    void leaveBreadcrumb(const std::string& breadcrumb);
    void logHandledException(const std::string& stackTrace);

private:
    std::string manufacturer_;
    std::unique_ptr<ICrittercismExtension> extension_;
};

}  // namespace quorvale
