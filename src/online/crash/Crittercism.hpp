#pragma once

#include <memory>
#include <string>

#include "app/api/ICrashReporting.hpp"
#include "online/crash/ICrittercismExtension.hpp"
#include "online/extensions/ExtensionWrapper.hpp"

namespace quorvale {

// The crash-reporting wrapper: forwards each operation to the extension function of the same name,
// only where it is supported; elsewhere every operation does nothing. The application id is never
// logged.
class Crittercism final : public ICrashReporting,
                          public ExtensionWrapper<Crittercism, ICrittercismExtension, NullCrittercismExtension> {
public:
    static inline const std::string EXTENSION_ID = "com.kivandor.Crittercism";

    // Raises std::logic_error while another instance exists.
    Crittercism(std::string manufacturer, std::unique_ptr<ICrittercismExtension> extension)
        : ExtensionWrapper(std::move(manufacturer), std::move(extension)) {}

    bool isSupported() const { return extensionSupported(); }
    void enableLogging(bool enableLogging) override;
    void initialize(const std::string& appId) override;
    void setUsername(const std::string& username);
    void leaveBreadcrumb(const std::string& breadcrumb);
    void logHandledException(const std::string& stackTrace);
};

}  // namespace quorvale
