#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "view/ViewContext.hpp"

namespace quorvale {
class KivAssetManager;
class KivFlumpAnimationMaster;
namespace platform {
class ManualClock;
class Runtime;
class Sprite;
class Stage;
class Window;
}  // namespace platform
}  // namespace quorvale

namespace quorvale::view {

// A level drawn without the game around it (the simulator's screenshots, the benchmarks): a window
// (offscreen when there is no display), the level's asset folders loaded from the baked content
// folder, the animation-library service, and a container on the stage at the screen scale, in which
// the engine's WorldView draws. Folders that are not there are skipped: the picture then shows what
// exists.
class LevelDisplay {
public:
    // Asset folders, relative to the content folder ("{0}": the asset scale).
    static const std::vector<std::string> kFolders;

    LevelDisplay();
    ~LevelDisplay();
    LevelDisplay(const LevelDisplay&) = delete;
    LevelDisplay& operator=(const LevelDisplay&) = delete;

    // False, with the reason, when no window can be made.
    bool open(const std::filesystem::path& content, double assetScale, int width, int height, std::string& error);
    // The view's context on the given animation clock; the screen scale fits a camera of
    // cameraWidth x cameraHeight world units into the stage (1 when the camera is not given).
    ViewContext context(platform::Juggler& clock, double cameraWidth = 0, double cameraHeight = 0);
    const std::shared_ptr<platform::Sprite>& container() const { return container_; }
    KivAssetManager& assets() { return *assets_; }
    platform::Window& window() { return *window_; }
    // The folders that were found and loaded.
    const std::vector<std::string>& loadedFolders() const { return loaded_; }

    void renderFrame();
    bool screenshot(const std::filesystem::path& path, std::string& error);

private:
    std::shared_ptr<platform::ManualClock> clock_;
    std::unique_ptr<platform::Runtime> runtime_;
    std::shared_ptr<platform::Stage> stage_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<KivAssetManager> assets_;
    std::unique_ptr<KivFlumpAnimationMaster> flump_;
    std::shared_ptr<platform::Sprite> container_;
    std::vector<std::string> loaded_;
    double assetScale_ = 2;
};

}  // namespace quorvale::view
