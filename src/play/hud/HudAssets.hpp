#pragma once

#include <functional>
#include <string>
#include <vector>

namespace quorvale {

class IKivAssetManager;

// Where the HUD's and the first-use hints' pictures live: the atlas "top-ui" in the start-up folder
// "common", so the first level finds it loaded. The game flow removes that atlas when a level ends by a
// quit; load() brings it back before the next HUD is made.
struct HudAssets {
    static inline const std::string ATLAS = "top-ui";

    // The atlas files for that asset scale (1 or 2), under the application folder.
    static std::vector<std::string> files(double assetScale);
    // Calls done at once when the atlas is there; otherwise queues its files and calls done once they
    // have been tried (also when loading fails: the HUD then shows what exists). done may run later, so
    // it must not hold on to an object that can go away meanwhile (capture a weak pointer).
    static void load(IKivAssetManager& assets, double assetScale, std::function<void()> done);
};

}  // namespace quorvale
