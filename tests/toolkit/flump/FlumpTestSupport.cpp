/*
 * Builds animation libraries for the tests at two levels. The JSON helpers nest from keyframe
 * through layer and movie to a document, which is then packed with atlas pictures into an archive
 * for the loader. A shorter route turns colours and movie JSON directly into a library, with no
 * archive or loading. The fake asset manager serves archives from memory and records calls, so
 * tests can see when a zip was fetched or released.
 */
#include "FlumpTestSupport.hpp"

#include <fstream>
#include <sstream>

namespace quorvale::flumptest {

json key(int index, double duration, json extra) {
    json k = {{"index", index}, {"duration", duration}};
    // Extra keys are copied last, so an "index" or "duration" among them replaces the argument's
    // value.
    for (auto& [name, value] : extra.items()) k[name] = value;
    return k;
}

json layer(const std::string& name, json keyframes) { return {{"name", name}, {"keyframes", keyframes}}; }

json movie(const std::string& id, json layers) { return {{"id", id}, {"layers", layers}}; }

json texture(const std::string& symbol, int x, int y, int w, int h, double ox, double oy) {
    return {{"symbol", symbol}, {"rect", {x, y, w, h}}, {"origin", {ox, oy}}};
}

json document(json movies, json textures, const std::string& atlasFile, int scaleFactor) {
    json atlases = json::array();
    // Without textures the group stays but its atlas list is empty, so the document names no
    // picture that the archive would have to contain.
    if (!textures.empty()) atlases.push_back({{"file", atlasFile}, {"textures", textures}});
    return {{"frameRate", 24},
            {"md5", "00000000000000000000000000000000"},
            {"movies", movies},
            {"textureGroups", json::array({{{"scaleFactor", scaleFactor}, {"atlases", atlases}}})}};
}

std::string archive(const json& doc, std::vector<test::ZipMember> extra, const std::string& version, bool withVersion,
                    bool withLibrary) {
    // Extra members go first, then library.json, then version. The two flags leave out a member to
    // form an incomplete archive.
    std::vector<test::ZipMember> members = std::move(extra);
    if (withLibrary) members.push_back({"library.json", doc.dump()});
    if (withVersion) members.push_back({"version", version});
    return test::makeZip(members);
}

std::string twoColourAtlas(int w, int h) {
    SDL_Surface* s = platform::testing::makeSurface(w, h, 0xFFFF0000);
    // The right half takes the remainder, so odd widths are covered fully: a width of 5 gives 2
    // red and 3 blue columns.
    platform::testing::fillRect(s, w / 2, 0, w - w / 2, h, 0xFF0000FF);
    return platform::testing::encode(s);
}

void runUntilComplete(ManualRuntime& rt, const std::shared_ptr<flump::Future>& future) {
    // Advances one millisecond at a time and gives up after 1000 steps, so the future may still be
    // incomplete on return; callers check it.
    for (int i = 0; i < 1000 && !future->isComplete(); ++i) rt.advance(1);
}

std::shared_ptr<flump::Library> resultLibrary(const std::shared_ptr<flump::Future>& future) {
    // The cast needs exactly this pointer type and throws std::bad_any_cast otherwise, so the
    // future should have succeeded first.
    return std::any_cast<std::shared_ptr<flump::Library>>(future->result());
}

std::shared_ptr<flump::LibraryImpl> makeLibrary(const std::vector<std::pair<std::string, std::uint32_t>>& images,
                                                const std::vector<json>& movies, double frameRate) {
    std::map<std::string, std::shared_ptr<flump::SymbolCreator>> creators;
    std::vector<std::shared_ptr<platform::Texture>> textures;
    for (const auto& [name, argb] : images) {
        auto t = platform::Texture::fromColor(10, 10, argb);
        // The texture goes both into the library's list and into the creator that shows it.
        textures.push_back(t);
        // The origin (5, 5) is the centre of the 10 by 10 texture.
        creators[name] = std::make_shared<flump::ImageCreator>(t, platform::Point{5, 5}, name);
    }
    for (const json& m : movies) {
        auto mold = std::make_shared<flump::MovieMold>(flump::MovieMold::fromJSON(m));
        mold->fillLabels();
        // Movies share the symbol map with the images and come later, so a movie with an image's
        // name replaces it.
        creators[mold->id] = std::make_shared<flump::MovieCreator>(mold, frameRate);
    }
    return std::make_shared<flump::LibraryImpl>(textures, creators);
}

void FakeAssetManager::enqueue(const std::vector<std::string>& addresses) {
    for (const auto& a : addresses) {
        enqueued.push_back(a);
        std::error_code ec;
        const auto folder = root_ / a;
        // The address is recorded even when nothing can be read. The error_code overload makes a
        // missing folder a plain false instead of an exception.
        if (root_.empty() || !std::filesystem::is_directory(folder, ec)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.path().extension() != ".zip") continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Stored by file name without folder or extension, so logo/demo.zip becomes "demo". Of
            // two files with the same stem, the one visited last wins.
            zips[entry.path().stem().string()] = bytes.str();
        }
    }
}

void FakeAssetManager::addToLoadQueue(const std::string& url) { enqueue(std::vector<std::string>{url}); }

void FakeAssetManager::loadQueue(ProgressFunction onProgress) {
    // With answerQueue off the callback is dropped, which lets a test hold a load open.
    if (!answerQueue) return;
    // The answer is deferred by a millisecond, so the caller does not get it inside its own call.
    platform::Runtime::get().callLater(1, [onProgress] { onProgress(1.0); });
}

const std::string* FakeAssetManager::getZip(const std::string& name) const {
    // The interface makes this method const, so the call counter is reached through a cast.
    ++const_cast<FakeAssetManager*>(this)->getZipCalls;
    auto it = zips.find(name);
    // The pointer refers to the string inside the map. Adding other zips leaves it valid, but
    // removeZip() for this name ends its life.
    return it == zips.end() ? nullptr : &it->second;
}

void FakeAssetManager::removeZip(const std::string& name) {
    // Recorded before the erase and also for unknown names, so the list shows requests and not
    // successful removals.
    removedZips.push_back(name);
    zips.erase(name);
}

}  // namespace quorvale::flumptest
