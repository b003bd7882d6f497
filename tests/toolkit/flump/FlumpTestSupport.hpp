#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/api/IKivAssetManager.hpp"
#include "platform/Clock.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/files/ZipFixture.hpp"
#include "support/NullServices.hpp"
#include "toolkit/flump/Future.hpp"
#include "toolkit/flump/ImageCreator.hpp"
#include "toolkit/flump/LibraryImpl.hpp"
#include "toolkit/flump/LibraryLoader.hpp"
#include "toolkit/flump/LibraryMold.hpp"
#include "toolkit/flump/MovieCreator.hpp"

namespace quorvale::flumptest {

using nlohmann::json;

// A runtime on the manual clock for one test.
struct ManualRuntime {
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    void advance(std::uint64_t ms) { runtime.advance(ms); }
};

// A keyframe object with index and duration, plus extra keys.
json key(int index, double duration, json extra = json::object());

json layer(const std::string& name, json keyframes);

json movie(const std::string& id, json layers);

// One image of w x h at (x, y) in the atlas.
json texture(const std::string& symbol, int x, int y, int w, int h, double ox = 0, double oy = 0);

json document(json movies, json textures = json::array(), const std::string& atlasFile = "atlas0.png",
              int scaleFactor = 1);

// A library archive: library.json, version "2" and the atlases, in the order given (entries first).
std::string archive(const json& doc, std::vector<test::ZipMember> extra = {}, const std::string& version = "2",
                    bool withVersion = true, bool withLibrary = true);

// A 2x2-colour atlas picture: left half red, right half blue.
std::string twoColourAtlas(int w = 40, int h = 20);

// Runs the loop until the future completes (or a second of loop time passed).
void runUntilComplete(ManualRuntime& rt, const std::shared_ptr<flump::Future>& future);

std::shared_ptr<flump::Library> resultLibrary(const std::shared_ptr<flump::Future>& future);

// A library made directly, without an archive: image symbols of one colour each, and movies.
std::shared_ptr<flump::LibraryImpl> makeLibrary(const std::vector<std::pair<std::string, std::uint32_t>>& images,
                                                const std::vector<json>& movies, double frameRate = 24);

// The asset manager's contract, with zips held in memory. enqueue() of a folder under root picks up
// every .zip in it; loadQueue() answers 1 on the next loop turn.
class FakeAssetManager : public testing::NullAssetManager {
public:
    explicit FakeAssetManager(std::filesystem::path root = {}) : root_(std::move(root)) {}

    std::map<std::string, std::string> zips;
    std::vector<std::string> enqueued;
    std::vector<std::string> removedZips;
    int getZipCalls = 0;
    bool answerQueue = true;

    void enqueue(const std::vector<std::string>& addresses) override;
    void addToLoadQueue(const std::string& url) override;
    void loadQueue(ProgressFunction onProgress) override;
    const std::string* getZip(const std::string& name) const override;
    void removeZip(const std::string& name) override;

private:
    std::filesystem::path root_;
};

}  // namespace quorvale::flumptest
