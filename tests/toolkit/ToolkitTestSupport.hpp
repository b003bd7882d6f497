#pragma once

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TouchPhase.hpp"
#include "platform/display/TouchProcessor.hpp"
#include "support/NullServices.hpp"

namespace quorvale::testing {

// An asset manager that honours the contract the screens rely on: loadQueue() calls every caller back
// with 1 once what was queued before it has loaded; an empty queue completes on the next loop turn.
// Queued items "load" when the test calls finishLoading(). Folders it does not know queue nothing.
class FakeAssetManager : public NullAssetManager {
public:
    std::map<std::string, TexturePtr> textures;
    std::set<std::string> knownFolders;
    std::vector<std::string> queue;
    std::vector<std::string> queuedEver;
    std::vector<ProgressFunction> waiters;
    int loadQueueCalls = 0;

    TexturePtr getTexture(const std::string& name) const override;
    std::vector<TexturePtr> getTextures(const std::string& prefix) const override;
    std::vector<std::string> getTextureNames(const std::string& prefix) const override;
    void addTexture(const std::string& name, TexturePtr texture) override;
    void removeTexture(const std::string& name, bool) override;
    void purge() override;

    void enqueue(const std::vector<std::string>& addresses) override;
    void addToLoadQueue(const std::string& url) override;
    void loadQueue(ProgressFunction onProgress) override;
    // Everything queued has loaded.
    void finishLoading();

    bool hasTexture(const std::string& name) const override;
};

// Records the names it is asked to play.
class FakeSoundManager : public NullSoundManager {
public:
    std::vector<std::string> played;

    std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double, int, double, SoundCallback,
                                                 SoundCallback) override;
};

class FakeStore : public NullStore {};

// A manual-clock runtime, a stage, and the registry filled with fakes; everything is put back after.
struct ToolkitFixture {
    static constexpr double kStageWidth = 400;
    static constexpr double kStageHeight = 300;

    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    std::shared_ptr<platform::Stage> stage = std::make_shared<platform::Stage>(kStageWidth, kStageHeight);
    FakeAssetManager assets;
    FakeSoundManager sounds;
    FakeStore store;
    double savedScale = CommonConstants::ASSETS_SCALE_FACTOR;
    double savedWidth = CommonConstants::STAGE_WIDTH;
    double savedHeight = CommonConstants::STAGE_HEIGHT;

    ToolkitFixture();
    ~ToolkitFixture();

    void touch(const std::string& phase, double x, double y, int id = 0);
    void tap(double x, double y);
    // One loop turn with no time passing: due timers and the end-of-turn disposals.
    void turn() { runtime.advance(0); }
    void frames(int n);
};

}  // namespace quorvale::testing
