#include "online/notifications/LocalNotifications.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvale {

namespace {
double known(double value) { return std::isfinite(value) && value >= 0 ? value : LocalNotifications::UNKNOWN; }
}  // namespace

LocalNotifications::LocalNotifications(std::string manufacturer, std::unique_ptr<ILocalNotificationsExtension> extension)
    : manufacturer_(std::move(manufacturer)), extension_(std::move(extension)) {}

LocalNotifications& LocalNotifications::getInstance() {
    if (LocalNotifications* instance = existing()) return *instance;
    static LocalNotifications fallback("", std::make_unique<NullLocalNotificationsExtension>());
    return fallback;
}

bool LocalNotifications::isSupported() const {
    return isMobileManufacturer(manufacturer_) && extension_ != nullptr && extension_->isOpen();
}

std::int32_t LocalNotifications::clampDelay(std::int64_t ms) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(ms, 0, std::numeric_limits<std::int32_t>::max()));
}

void LocalNotifications::enableLogging(bool enableLogging) {
    if (isSupported()) extension_->enableLogging(enableLogging);
}

void LocalNotifications::scheduleEvent(int type, const std::string& title, const std::string& message,
                                       std::int64_t timeBeforeStartMs) {
    if (isSupported()) extension_->scheduleEvent(type, title, message, clampDelay(timeBeforeStartMs));
}

void LocalNotifications::removeEvent(int type) {
    if (isSupported()) extension_->removeEvent(type);
}

bool LocalNotifications::isEventPresent(int type) const { return isSupported() && extension_->isEventPresent(type); }

bool LocalNotifications::isEventFired(int type) const { return isSupported() && extension_->isEventFired(type); }

void LocalNotifications::removeAllNotifications() {
    if (isSupported()) extension_->removeAllNotifications();
}

double LocalNotifications::getTimeFromBoot() const {
    return isSupported() ? known(extension_->getTimeFromBoot()) : UNKNOWN;
}

double LocalNotifications::getFireTimeForEvent(int type) const {
    return isSupported() ? known(extension_->getFireTimeForEvent(type)) : UNKNOWN;
}

}  // namespace quorvale
