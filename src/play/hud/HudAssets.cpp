#include "play/hud/HudAssets.hpp"

#include <memory>

#include "app/api/IKivAssetManager.hpp"

namespace quorvale {

std::string HudAssets::folder(double assetScale) {
    const std::string scale = assetScale >= 2 ? "2" : "1";
    const auto at = FOLDER.find("{0}");
    return FOLDER.substr(0, at) + scale + FOLDER.substr(at + 3);
}

void HudAssets::load(IKivAssetManager& assets, double assetScale, std::function<void()> done) {
    if (assets.hasAtlas(ATLAS)) {
        if (done) done();
        return;
    }
    assets.enqueue(folder(assetScale));
    auto call = std::make_shared<std::function<void()>>(std::move(done));
    assets.loadQueue([call](double ratio) {
        if (ratio < 1 || !*call) return;
        auto once = std::move(*call);
        *call = nullptr;
        once();
    });
}

}  // namespace quorvale
