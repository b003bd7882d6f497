#pragma once

#include <functional>
#include <string>

namespace quorvale {

class IKivAssetManager;

// Where the HUD's and the first-use hints' pictures live: the atlas "top-ui" in its own folder. The
// game flow removes that atlas when a level ends, so a level loads it again before its HUD is made.
struct HudAssets {
    static inline const std::string ATLAS = "top-ui";
    // "{0}" stands for the asset scale (1 or 2).
    static inline const std::string FOLDER = "assets/{0}x/hud";

    // The folder for that asset scale.
    static std::string folder(double assetScale);
    // Calls done at once when the atlas is there; otherwise queues the folder and calls done once it
    // has been loaded (done also runs when loading fails: the HUD then shows what exists).
    static void load(IKivAssetManager& assets, double assetScale, std::function<void()> done);
};

}  // namespace quorvale
