/*
 * Turns provider requests into extension calls, and the extension's callbacks into events. The
 * zone travels apart from the variables: it comes only from the request's parameters, while the
 * variables also fall back on defaults_, which addParameter changes and clearParameters empties.
 * Callbacks go through raise, which logs first and then dispatches on the provider itself. The
 * extension is borrowed and must outlive the provider, whose destructor still calls it.
 */
#include "online/ads/video/AdsProviderMobileImpl.hpp"

#include <stdexcept>

#include "app/api/AdEvent.hpp"
#include "app/core/Trace.hpp"
#include "online/ads/video/AdParameterConstants.hpp"

namespace quorvale {

namespace {
std::string zoneOf(const AdParams* params) {
    if (params == nullptr) return {};
    // A request without parameters or without a zone entry still goes to the extension, with an
    // empty zone.
    auto it = params->find(AdsProviderMobileImpl::AD_PARAM_ZONE);
    return it != params->end() ? it->second : std::string{};
}
}  // namespace

const std::vector<std::string>& AdsProviderMobileImpl::variableNames() {
    static const std::vector<std::string> names{AD_PARAM_USE_MBUTTON,
                                                AD_PARAM_OPTIN_BUTTON_TEXT,
                                                AD_PARAM_ENTICE_TEXT,
                                                AD_PARAM_RESCUE_TITLE,
                                                AD_PARAM_RESCUE_TEXT,
                                                AD_PARAM_LOADING_TEXT,
                                                AD_PARAM_UID,
                                                AD_PARAM_REWARD_TEXT,
                                                AD_PARAM_REWARD_ICON,
                                                AD_PARAM_ACHIEVEMENT_TEXT,
                                                AD_PARAM_FACEBOOK_APP_ID,
                                                AD_PARAM_GAME_NAME,
                                                AD_PARAM_TITLE};
    return names;
}

AdsProviderMobileImpl::AdsProviderMobileImpl(IMediaBrixExtension* extension, const std::string& baseURL,
                                             const std::string& appId)
    : extension_(extension) {
    // The other methods use extension_ without a null test and rely on this throw. A constructor
    // that throws runs no destructor, so removeListener is not reached with a null pointer either.
    if (extension_ == nullptr) throw std::runtime_error("AdsProviderMobileImpl :: no video extension on this device");
    // The defaults are in place before initialize hands out this object as the listener.
    for (const std::string& name : variableNames()) defaults_.put(name, name == AD_PARAM_USE_MBUTTON ? "true" : "");
    extension_->initialize(baseURL, appId, this);
}

// The extension was given a raw pointer to this object, so it has to drop it before the object is
// gone.
AdsProviderMobileImpl::~AdsProviderMobileImpl() { extension_->removeListener(this); }

void AdsProviderMobileImpl::preload(const std::string&, const AdParams* params) {
    const std::string zone = zoneOf(params);
    MediaBrixVars vars;
    Trace::line("Create vars ---");
    for (const std::string& name : variableNames()) {
        // A null pointer means "not given", which differs from an empty text: a caller's empty
        // value is sent as it is and hides the default. With only uid = "UID" given, uid goes out
        // as "UID", useMBbutton as "true" and gameName as an empty text; after clearParameters,
        // uid alone is sent.
        const std::string* value = nullptr;
        if (params != nullptr) {
            auto given = params->find(name);
            if (given != params->end()) value = &given->second;
        }
        if (value == nullptr) value = defaults_.get(name);
        if (value == nullptr) continue;
        Trace::line("Result: " + name + "=" + *value);
        vars.emplace_back(name, *value);
    }
    extension_->load(zone, vars);
}

void AdsProviderMobileImpl::show(const std::string&, const AdParams* params) { extension_->show(zoneOf(params)); }

bool AdsProviderMobileImpl::addParameter(const std::string& parameterType, const std::string& parameterName,
                                         const std::string& parameterValue) {
    if (parameterType != AdParameterConstants::AD_PARAM_TYPE_MISC) return false;
    // A name outside variableNames() is stored and reported as true, but preload looks up only the
    // listed names and does not send it.
    defaults_.put(parameterName, parameterValue);
    return true;
}

void AdsProviderMobileImpl::raise(const std::string& type, const std::string& message, const std::string& logLine) {
    Trace::line(logLine);
    dispatchEventWith(type, false, AdEventData{message});
}

void AdsProviderMobileImpl::onAdReady(const std::string& zone) {
    raise(AdEvent::EVENT_READY, zone, "--onAdReady zone=" + zone);
}
void AdsProviderMobileImpl::onAdClosed(const std::string& zone) {
    raise(AdEvent::EVENT_AD_STOPPED, zone, "--onAdClosed zone=" + zone);
}
void AdsProviderMobileImpl::onAdRewardConfirmation(const std::string& zone) {
    raise(AdEvent::EVENT_REWARD_CONFIRM, zone, "--onAdRewardConfirmation zone=" + zone);
}
void AdsProviderMobileImpl::onAdUnavailable(const std::string& zone) {
    raise(AdEvent::EVENT_AD_FAILED, zone, "--onAdUnavailable zone=" + zone);
}
void AdsProviderMobileImpl::onStarted(const std::string& message) {
    raise(AdEvent::EVENT_AD_STARTED, message, "--onAdStarted message=" + message);
}

}  // namespace quorvale
