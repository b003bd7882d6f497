/*
 * Backs toolkit tests with in-memory fakes: textures live in a map, queued loads wait until the
 * test finishes them, and requested sounds are only recorded. The fixture's constructor puts the
 * fakes in the shared registry and fixes the asset scale and stage size, and its destructor undoes
 * both. Its helpers drive the stage with touches and the runtime with frames.
 */
#include "ToolkitTestSupport.hpp"

namespace quorvale::testing {

FakeAssetManager::TexturePtr FakeAssetManager::getTexture(const std::string& name) const {
    auto it = textures.find(name);
    return it != textures.end() ? it->second : nullptr;
}

// The map iterates in key order, so results come sorted by name, matching getTextureNames for the
// same prefix. An empty prefix matches everything.
std::vector<FakeAssetManager::TexturePtr> FakeAssetManager::getTextures(const std::string& prefix) const {
    std::vector<TexturePtr> out;
    for (auto& [name, t] : textures) {
        if (name.rfind(prefix, 0) == 0) out.push_back(t);
    }
    return out;
}

std::vector<std::string> FakeAssetManager::getTextureNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& [name, t] : textures) {
        if (name.rfind(prefix, 0) == 0) out.push_back(name);
    }
    return out;
}

void FakeAssetManager::addTexture(const std::string& name, TexturePtr texture) { textures[name] = std::move(texture); }

void FakeAssetManager::removeTexture(const std::string& name, bool) { textures.erase(name); }

void FakeAssetManager::purge() { textures.clear(); }

void FakeAssetManager::enqueue(const std::vector<std::string>& addresses) {
    for (auto& a : addresses) {
        if (knownFolders.count(a) != 0) {
            queue.push_back(a);
            // Unlike queue, this record survives finishLoading.
            queuedEver.push_back(a);
        }
    }
}

void FakeAssetManager::addToLoadQueue(const std::string& url) {
    if (url.empty()) return;
    queue.push_back(url);
    queuedEver.push_back(url);
}

void FakeAssetManager::loadQueue(ProgressFunction onProgress) {
    ++loadQueueCalls;
    if (!queue.empty()) {
        waiters.push_back(std::move(onProgress));
        return;
    }
    // An empty queue still answers later, never inside the caller's own call. The callback
    // captures this, so the fake must outlive that turn.
    platform::Runtime::get().callLater(0, [cb = std::move(onProgress), this] {
        if (cb) cb(1.0);
        dispatchEventWith(KivAssetManagerEvent::COMPLETE);
    });
}

void FakeAssetManager::finishLoading() {
    queue.clear();
    // Detaches the list before calling anyone, so a callback that calls loadQueue again cannot
    // alter the vector being walked. With queue already cleared, such a call takes the deferred
    // path unless it queued something new.
    auto ws = std::move(waiters);
    waiters.clear();
    for (auto& w : ws) {
        if (w) w(1.0);
    }
    dispatchEventWith(KivAssetManagerEvent::COMPLETE);
}

bool FakeAssetManager::hasTexture(const std::string& name) const { return textures.count(name) != 0; }

std::shared_ptr<ISoundClipChannel> FakeSoundManager::playSound(const std::string& name, double, int, double,
                                                               SoundCallback, SoundCallback) {
    played.push_back(name);
    return nullptr;
}

ToolkitFixture::ToolkitFixture() {
    // The member initializers have already saved the previous values by the time this body runs.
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

// Runs before the members are destroyed, so the registry lets go of the fakes while they still
// exist. The panel manager is cleared too, since PanelFixture registers one.
ToolkitFixture::~ToolkitFixture() {
    auto& registry = CommonManager::instance();
    registry.setAssetManager(nullptr);
    registry.setSoundManager(nullptr);
    registry.setStore(nullptr);
    registry.setPanelManager(nullptr);
    CommonConstants::ASSETS_SCALE_FACTOR = savedScale;
    CommonConstants::STAGE_WIDTH = savedWidth;
    CommonConstants::STAGE_HEIGHT = savedHeight;
}

void ToolkitFixture::touch(const std::string& phase, double x, double y, int id) {
    stage->touchProcessor().processTouch(id, phase, x, y);
}

void ToolkitFixture::tap(double x, double y) {
    touch(platform::TouchPhase::BEGAN, x, y);
    touch(platform::TouchPhase::ENDED, x, y);
}

void ToolkitFixture::frames(int n) {
    for (int i = 0; i < n; ++i) runtime.runFrame();
}

}  // namespace quorvale::testing
