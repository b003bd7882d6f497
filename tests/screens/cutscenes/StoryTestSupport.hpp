// The story and reward screens on the screens fixture: a movie service that knows every movie these
// screens ask for and answers when the test says so (or at once, or with nothing), and made-up pictures
// of known sizes and colours under the names the screens ask for.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../ScreensTestSupport.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "platform/display/Texture.hpp"
#include "support/ScriptedFlump.hpp"
#include "toolkit/flump/LibraryImpl.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::testing {

class StoryFlump final : public testing::ScriptedFlump {
public:
    StoryFlump() : ScriptedFlump(library(), Mode::Later) {}

private:
    static std::shared_ptr<flump::Library> library();
};

// Both swipe schemes the screens use, as the game configuration has them.
inline constexpr const char* kGameConfig = R"(<gameConfig><gestures><swipes dpi="160">
  <swipe id="default" scheme='{"json":[{"from":0,"to":360,"key":"top","distance":1,"velocity":0}]}'/>
  <swipe id="rageList" scheme='{"json":[{"from":0,"to":360,"key":"top","distance":1,"velocity":0}]}'/>
</swipes></gestures></gameConfig>)";

// The pictures, plus configuration documents by name and the atlases asked for and released.
class StoryAssets : public FakeAssetManager {
public:
    std::map<std::string, std::unique_ptr<pugi::xml_document>> documents;
    std::set<std::string> atlases;
    std::vector<std::string> removedAtlases;
    void add(const std::string& name, const std::string& markup) {
        auto document = std::make_unique<pugi::xml_document>();
        EXPECT_TRUE(document->load_string(markup.c_str())) << name;
        documents[name] = std::move(document);
    }
    const pugi::xml_document* getConfigXML(const std::string& name) const override {
        auto it = documents.find(name);
        return it == documents.end() ? nullptr : it->second.get();
    }
    bool hasAtlas(const std::string& name) const override { return atlases.count(name) != 0; }
    void removeTextureAtlas(const std::string& name, bool) override {
        removedAtlases.push_back(name);
        atlases.erase(name);
    }
};

struct StoryFixture : ScreensFixture {
    StoryFlump flump;
    StoryAssets storyAssets;

    StoryFixture();
    // A picture of one colour under that name.
    void color(const std::string& name, int w, int h, std::uint32_t argb) {
        storyAssets.textures[name] = platform::Texture::fromColor(w, h, argb);
    }
    // Time passing as the display does it, a frame at a time.
    void run(std::uint64_t ms) {
        for (std::uint64_t t = 0; t < ms; t += 16) runtime.advance(std::min<std::uint64_t>(16, ms - t));
    }
    ~StoryFixture();
};

}  // namespace quorvale::testing
