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

    TexturePtr getTexture(const std::string& name) const override {
        auto it = textures.find(name);
        return it != textures.end() ? it->second : nullptr;
    }
    std::vector<TexturePtr> getTextures(const std::string& prefix) const override {
        std::vector<TexturePtr> out;
        for (auto& [name, t] : textures) {
            if (name.rfind(prefix, 0) == 0) out.push_back(t);
        }
        return out;
    }
    std::vector<std::string> getTextureNames(const std::string& prefix) const override {
        std::vector<std::string> out;
        for (auto& [name, t] : textures) {
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        return out;
    }
    void addTexture(const std::string& name, TexturePtr texture) override { textures[name] = std::move(texture); }
    void removeTexture(const std::string& name, bool) override { textures.erase(name); }
    void purge() override { textures.clear(); }

    void enqueue(const std::vector<std::string>& addresses) override {
        for (auto& a : addresses) {
            if (knownFolders.count(a) != 0) {
                queue.push_back(a);
                queuedEver.push_back(a);
            }
        }
    }
    void addToLoadQueue(const std::string& url) override {
        if (url.empty()) return;
        queue.push_back(url);
        queuedEver.push_back(url);
    }
    void loadQueue(ProgressFunction onProgress) override {
        ++loadQueueCalls;
        if (!queue.empty()) {
            waiters.push_back(std::move(onProgress));
            return;
        }
        platform::Runtime::get().callLater(0, [cb = std::move(onProgress), this] {
            if (cb) cb(1.0);
            dispatchEventWith(KivAssetManagerEvent::COMPLETE);
        });
    }
    // Everything queued has loaded.
    void finishLoading() {
        queue.clear();
        auto ws = std::move(waiters);
        waiters.clear();
        for (auto& w : ws) {
            if (w) w(1.0);
        }
        dispatchEventWith(KivAssetManagerEvent::COMPLETE);
    }

    bool hasTexture(const std::string& name) const override { return textures.count(name) != 0; }
};

// Records the names it is asked to play.
class FakeSoundManager : public NullSoundManager {
public:
    std::vector<std::string> played;

    std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double, int, double, SoundCallback,
                                                 SoundCallback) override {
        played.push_back(name);
        return nullptr;
    }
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

    ToolkitFixture() {
        CommonConstants::ASSETS_SCALE_FACTOR = 1;
        CommonConstants::STAGE_WIDTH = kStageWidth;
        CommonConstants::STAGE_HEIGHT = kStageHeight;
        auto& registry = CommonManager::instance();
        registry.setAssetManager(&assets);
        registry.setSoundManager(&sounds);
        registry.setStore(&store);
        assets.textures["panel_background"] = platform::Texture::fromColor(200, 100, 0xFF804020);
        assets.textures["btn_next_normal"] = platform::Texture::fromColor(40, 20, 0xFF20A040);
    }
    ~ToolkitFixture() {
        auto& registry = CommonManager::instance();
        registry.setAssetManager(nullptr);
        registry.setSoundManager(nullptr);
        registry.setStore(nullptr);
        registry.setPanelManager(nullptr);
        CommonConstants::ASSETS_SCALE_FACTOR = savedScale;
        CommonConstants::STAGE_WIDTH = savedWidth;
        CommonConstants::STAGE_HEIGHT = savedHeight;
    }

    void touch(const std::string& phase, double x, double y, int id = 0) {
        stage->touchProcessor().processTouch(id, phase, x, y);
    }
    void tap(double x, double y) {
        touch(platform::TouchPhase::BEGAN, x, y);
        touch(platform::TouchPhase::ENDED, x, y);
    }
    // One loop turn with no time passing: due timers and the end-of-turn disposals.
    void turn() { runtime.advance(0); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) runtime.runFrame();
    }
};

}  // namespace quorvale::testing
