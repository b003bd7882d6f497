/*
 * Forwards crash-reporting calls to the native extension. Each method asks isSupported() before it
 * touches extension(), so where there is no support the call is dropped silently and callers need
 * no test of their own.
 */
#include "online/crash/Crittercism.hpp"

namespace quorvale {

void Crittercism::enableLogging(bool enableLogging) {
    if (isSupported()) extension().enableLogging(enableLogging);
}

void Crittercism::initialize(const std::string& appId) {
    if (isSupported()) extension().initialize(appId);
}

void Crittercism::setUsername(const std::string& username) {
    if (isSupported()) extension().setUsername(username);
}

void Crittercism::leaveBreadcrumb(const std::string& breadcrumb) {
    if (isSupported()) extension().leaveBreadcrumb(breadcrumb);
}

void Crittercism::logHandledException(const std::string& stackTrace) {
    if (isSupported()) extension().logHandledException(stackTrace);
}

}  // namespace quorvale
