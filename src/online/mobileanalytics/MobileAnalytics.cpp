/*
 * Checks support at each call, so a null extension is never dereferenced.
 */
#include "online/mobileanalytics/MobileAnalytics.hpp"

namespace quorvale {

void MobileAnalytics::startSession(const std::string& appKey) {
    if (isSupported()) extension_->startSession(appKey);
}

}  // namespace quorvale
