#pragma once

#include <memory>

#include "online/ads/video/AdsProviderMobileImpl.hpp"
#include "online/modules/BaseModule.hpp"
#include "online/modules/BaseModuleInfo.hpp"

namespace quorvale {

class AdsModuleInfo final : public BaseModuleInfo {
public:
    static inline const std::string VERSION = "1.0.0 dev";
    AdsModuleInfo();
};

// The module that realises IAdsProvider with the MediaBrix provider. Its initialize creates the
// provider from the parameters' manifest address and application id and reports at once; a missing
// extension raises out of it.
class AdsModule final : public BaseModule {
public:
    static inline const std::string MODULE_NAME = "AdsModule";
    static inline const std::string INTERFACE_IADSPROVIDER = IAdsProvider::INTERFACE_KEY;
    static inline const std::string PARAM_BASE_URL = "param.AdsModuleMediabrixMobile.baseURL";
    static inline const std::string PARAM_APP_ID = "param.AdsModuleMediabrixMobile.appId";

    explicit AdsModule(MediaBrixObtainer obtainExtension);

    void initialize(IApplicationContext& context, const ModuleParams& params) override;
    std::any getRealization(const std::string& interfaceName) override;
    void destroy() override;

private:
    MediaBrixObtainer obtainExtension_;
    std::unique_ptr<AdsProviderMobileImpl> provider_;
};

}  // namespace quorvale
