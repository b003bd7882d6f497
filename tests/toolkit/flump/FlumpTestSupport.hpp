#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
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
inline json key(int index, double duration, json extra = json::object()) {
    json k = {{"index", index}, {"duration", duration}};
    for (auto& [name, value] : extra.items()) k[name] = value;
    return k;
}

inline json layer(const std::string& name, json keyframes) { return {{"name", name}, {"keyframes", keyframes}}; }

inline json movie(const std::string& id, json layers) { return {{"id", id}, {"layers", layers}}; }

// One image of w x h at (x, y) in the atlas.
inline json texture(const std::string& symbol, int x, int y, int w, int h, double ox = 0, double oy = 0) {
    return {{"symbol", symbol}, {"rect", {x, y, w, h}}, {"origin", {ox, oy}}};
}

inline json document(json movies, json textures = json::array(), const std::string& atlasFile = "atlas0.png",
                     int scaleFactor = 1) {
    json atlases = json::array();
    if (!textures.empty()) atlases.push_back({{"file", atlasFile}, {"textures", textures}});
    return {{"frameRate", 24},
            {"md5", "00000000000000000000000000000000"},
            {"movies", movies},
            {"textureGroups", json::array({{{"scaleFactor", scaleFactor}, {"atlases", atlases}}})}};
}

// A library archive: library.json, version "2" and the atlases, in the order given (entries first).
inline std::string archive(const json& doc, std::vector<test::ZipMember> extra = {}, const std::string& version = "2",
                           bool withVersion = true, bool withLibrary = true) {
    std::vector<test::ZipMember> members = std::move(extra);
    if (withLibrary) members.push_back({"library.json", doc.dump()});
    if (withVersion) members.push_back({"version", version});
    return test::makeZip(members);
}

// A 2x2-colour atlas picture: left half red, right half blue.
inline std::string twoColourAtlas(int w = 40, int h = 20) {
    SDL_Surface* s = platform::testing::makeSurface(w, h, 0xFFFF0000);
    platform::testing::fillRect(s, w / 2, 0, w - w / 2, h, 0xFF0000FF);
    return platform::testing::encode(s);
}

// Runs the loop until the future completes (or a second of loop time passed).
inline void runUntilComplete(ManualRuntime& rt, const std::shared_ptr<flump::Future>& future) {
    for (int i = 0; i < 1000 && !future->isComplete(); ++i) rt.advance(1);
}

inline std::shared_ptr<flump::Library> resultLibrary(const std::shared_ptr<flump::Future>& future) {
    return std::any_cast<std::shared_ptr<flump::Library>>(future->result());
}

// A library made directly, without an archive: image symbols of one colour each, and movies.
inline std::shared_ptr<flump::LibraryImpl> makeLibrary(const std::vector<std::pair<std::string, std::uint32_t>>& images,
                                                       const std::vector<json>& movies, double frameRate = 24) {
    std::map<std::string, std::shared_ptr<flump::SymbolCreator>> creators;
    std::vector<std::shared_ptr<platform::Texture>> textures;
    for (const auto& [name, argb] : images) {
        auto t = platform::Texture::fromColor(10, 10, argb);
        textures.push_back(t);
        creators[name] = std::make_shared<flump::ImageCreator>(t, platform::Point{5, 5}, name);
    }
    for (const json& m : movies) {
        auto mold = std::make_shared<flump::MovieMold>(flump::MovieMold::fromJSON(m));
        mold->fillLabels();
        creators[mold->id] = std::make_shared<flump::MovieCreator>(mold, frameRate);
    }
    return std::make_shared<flump::LibraryImpl>(textures, creators);
}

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

    void enqueue(const std::vector<std::string>& addresses) override {
        for (const auto& a : addresses) {
            enqueued.push_back(a);
            std::error_code ec;
            const auto folder = root_ / a;
            if (root_.empty() || !std::filesystem::is_directory(folder, ec)) continue;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
                if (entry.path().extension() != ".zip") continue;
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream bytes;
                bytes << in.rdbuf();
                zips[entry.path().stem().string()] = bytes.str();
            }
        }
    }
    void addToLoadQueue(const std::string& url) override { enqueue(std::vector<std::string>{url}); }
    void loadQueue(ProgressFunction onProgress) override {
        if (!answerQueue) return;
        platform::Runtime::get().callLater(1, [onProgress] { onProgress(1.0); });
    }
    const std::string* getZip(const std::string& name) const override {
        ++const_cast<FakeAssetManager*>(this)->getZipCalls;
        auto it = zips.find(name);
        return it == zips.end() ? nullptr : &it->second;
    }
    void removeZip(const std::string& name) override {
        removedZips.push_back(name);
        zips.erase(name);
    }

private:
    std::filesystem::path root_;
};

}  // namespace quorvale::flumptest
