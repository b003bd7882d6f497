#include "online/crash/Crittercism.hpp"

namespace quorvale {

Crittercism::Crittercism(std::string manufacturer, std::unique_ptr<ICrittercismExtension> extension)
    : manufacturer_(std::move(manufacturer)), extension_(std::move(extension)) {}

Crittercism& Crittercism::getInstance() {
    if (Crittercism* instance = existing()) return *instance;
    static Crittercism fallback("", std::make_unique<NullCrittercismExtension>());
    return fallback;
}

bool Crittercism::isSupported() const {
    return isMobileManufacturer(manufacturer_) && extension_ != nullptr && extension_->isOpen();
}

void Crittercism::enableLogging(bool enableLogging) {
    if (isSupported()) extension_->enableLogging(enableLogging);
}

void Crittercism::initialize(const std::string& appId) {
    if (isSupported()) extension_->initialize(appId);
}

void Crittercism::setUsername(const std::string& username) {
    if (isSupported()) extension_->setUsername(username);
}

void Crittercism::leaveBreadcrumb(const std::string& breadcrumb) {
    if (isSupported()) extension_->leaveBreadcrumb(breadcrumb);
}

void Crittercism::logHandledException(const std::string& stackTrace) {
    if (isSupported()) extension_->logHandledException(stackTrace);
}

}  // namespace quorvale
