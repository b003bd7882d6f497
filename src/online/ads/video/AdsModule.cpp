/*
 * Creates the video provider when the container initializes the module, and hands it out by
 * interface name. It exists only from initialize on, so an earlier request gets an empty any.
 */
#include "online/ads/video/AdsModule.hpp"

#include "app/core/Trace.hpp"

namespace quorvale {

namespace {
std::string textParam(const ModuleParams& params, const std::string& key) {
    auto it = params.find(key);
    if (it == params.end()) return {};
    // The pointer form of any_cast gives nullptr for a value of another type, such as a const
    // char*, so that case ends in an empty text instead of an exception.
    const auto* text = std::any_cast<std::string>(&it->second);
    return text != nullptr ? *text : std::string{};
}
}  // namespace

AdsModuleInfo::AdsModuleInfo() : BaseModuleInfo(AdsModule::MODULE_NAME) { setVersion(VERSION); }

AdsModule::AdsModule(MediaBrixObtainer obtainExtension)
    : BaseModule(std::make_unique<AdsModuleInfo>()), obtainExtension_(std::move(obtainExtension)) {
    addInterface(INTERFACE_IADSPROVIDER);
}

void AdsModule::initialize(IApplicationContext&, const ModuleParams& params) {
    const std::string baseURL = textParam(params, PARAM_BASE_URL);
    Trace::line("AdsModule :: base URL " + baseURL);
    IMediaBrixExtension* extension = obtainExtension_ ? obtainExtension_() : nullptr;
    provider_ = std::make_unique<AdsProviderMobileImpl>(extension, baseURL, textParam(params, PARAM_APP_ID));
    handleModuleInitialization();
}

std::any AdsModule::getRealization(const std::string& interfaceName) {
    if (interfaceName != INTERFACE_IADSPROVIDER || !provider_) return {};
    // any_cast matches the stored type exactly, so the pointer goes in as IAdsProvider*, not as
    // the derived class.
    return static_cast<IAdsProvider*>(provider_.get());
}

void AdsModule::destroy() {
    if (provider_) provider_->destroy();
}

}  // namespace quorvale
