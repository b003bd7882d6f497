/*
 * Loads the HUD atlas, an image with its XML, and calls back once; if the atlas is already there,
 * it does so immediately.
 */
#include "play/hud/HudAssets.hpp"

#include <memory>

#include "app/api/IKivAssetManager.hpp"

namespace quorvale {

std::vector<std::string> HudAssets::files(double assetScale) {
    // There is no step between: a scale of 1.5 still takes the 1x files.
    const std::string folder = std::string("assets/") + (assetScale >= 2 ? "2" : "1") + "x/common/";
    return {folder + ATLAS + ".png", folder + ATLAS + ".xml"};
}

void HudAssets::load(IKivAssetManager& assets, double assetScale, std::function<void()> done) {
    if (assets.hasAtlas(ATLAS)) {
        if (done) done();
        return;
    }
    for (const auto& file : files(assetScale)) assets.addToLoadQueue(file);
    // Shared, so that copies of the progress callback all see the function cleared after its first
    // use.
    auto call = std::make_shared<std::function<void()>>(std::move(done));
    assets.loadQueue([call](double ratio) {
        if (ratio < 1 || !*call) return;
        auto once = std::move(*call);
        *call = nullptr;
        once();
    });
}

}  // namespace quorvale
