/*
 * Turns the parsed "library.json" into molds and refuses documents that playback could not handle.
 * Reading comes first and the checks follow, since nesting can be judged only when all movies are
 * known. The nesting check walks from movie to movie through keyframe references, adding up what
 * each would build. Also here are the cache of parsed documents and the choice of texture group
 * for a scale.
 */
#include "toolkit/flump/LibraryMold.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>

#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/MoldJson.hpp"

namespace quorvale::flump {

namespace {

// The error text in fromJSON() spells out 1000 as well, so the two must change together.
constexpr double kMaxFrameRate = 1000.0;

// Counts the display objects a new movie of each id builds, and refuses a movie nested in itself.
class NestingCheck {
public:
    explicit NestingCheck(const std::vector<std::shared_ptr<MovieMold>>& movies) {
        for (const auto& m : movies) byId_.emplace(m->id, m.get());
    }

    void run() {
        for (const auto& [id, movie] : byId_) cost(*movie, 0);
    }

private:
    // Each keyframe counts 1 plus the full cost of the movie it shows. If B has 3 keyframes and A
    // has 2 that both show B, B costs 3 and A costs 2 * (1 + 3) = 8.
    long long cost(const MovieMold& movie, int depth) {
        // Finished movies are not walked again, so a movie shown in many places is counted
        // cheaply.
        if (auto done = costs_.find(movie.id); done != costs_.end()) return done->second;
        if (depth > LibraryMold::kMaxNesting) {
            throw FlumpError("Movie '" + movie.id + "' nests movies more than " +
                             std::to_string(LibraryMold::kMaxNesting) + " deep");
        }
        // open_ holds the movies on the current path only. Meeting one of them again means a
        // cycle, while a movie shown twice side by side is fine because it was erased after its
        // first visit.
        if (!open_.insert(movie.id).second) throw FlumpError("Movie '" + movie.id + "' contains itself");
        long long total = 0;
        // A flipbook counts only its first layer; Loader::checkSymbols() uses the same rule.
        const std::size_t built = movie.flipbook() ? 1 : movie.layers.size();
        for (std::size_t l = 0; l < built; ++l) {
            for (const KeyframeMold& k : movie.layers[l].keyframes) {
                total += 1;
                if (k.ref) {
                    // A reference to no known movie adds nothing more here; checkSymbols() later
                    // decides whether it names an image.
                    if (auto nested = byId_.find(*k.ref); nested != byId_.end())
                        total += cost(*nested->second, depth + 1);
                }
                if (total > LibraryMold::kMaxDisplaysPerMovie) {
                    throw FlumpError("Movie '" + movie.id + "' builds more than " +
                                     std::to_string(LibraryMold::kMaxDisplaysPerMovie) + " display objects");
                }
            }
        }
        open_.erase(movie.id);
        costs_.emplace(movie.id, total);
        return total;
    }

    std::map<std::string, const MovieMold*> byId_;
    std::map<std::string, long long> costs_;
    std::set<std::string> open_;
};

}  // namespace

std::map<std::string, std::shared_ptr<LibraryMold>>& LibraryMold::staticLibrary() {
    static std::map<std::string, std::shared_ptr<LibraryMold>> cache;
    return cache;
}

const TextureGroupMold* LibraryMold::bestTextureGroupForScaleFactor(int scaleFactor) {
    if (textureGroups.empty()) return nullptr;
    std::stable_sort(
        textureGroups.begin(), textureGroups.end(),
        [](const TextureGroupMold& a, const TextureGroupMold& b) { return a.scaleFactor < b.scaleFactor; });
    // Scanned from the largest down: with scales 1, 2 and 4, asking for 3 gives 2, and asking for
    // 0 falls through to 1. Among equal scales the last one listed wins, as the sort is stable.
    for (auto it = textureGroups.rbegin(); it != textureGroups.rend(); ++it) {
        if (it->scaleFactor <= scaleFactor) return &*it;
    }
    return &textureGroups.front();
}

LibraryMold LibraryMold::fromJSON(const nlohmann::json& o) {
    LibraryMold lib;
    MoldJson::object(o, "a library");
    lib.frameRate = MoldJson::number(MoldJson::require(o, "frameRate"), "frameRate", o);
    lib.md5 = MoldJson::text(MoldJson::require(o, "md5"), "md5", o);
    if (auto* v = MoldJson::optional(o, "textureFormat")) {
        std::string format = MoldJson::text(*v, "textureFormat", o);
        // An empty or null format leaves the default "png" in place.
        if (!format.empty()) lib.textureFormat = format;
    }
    for (const auto* m : MoldJson::array(MoldJson::require(o, "movies"), "movies", o)) {
        lib.movies.push_back(std::make_shared<MovieMold>(MovieMold::fromJSON(MoldJson::object(*m, "a movie"))));
    }
    for (const auto* g : MoldJson::array(MoldJson::require(o, "textureGroups"), "textureGroups", o)) {
        lib.textureGroups.push_back(TextureGroupMold::fromJSON(MoldJson::object(*g, "a texture group")));
    }

    // Written as a negated range so that NaN would be refused too. A null frameRate reads as 0 and
    // is refused here.
    if (!(lib.frameRate > 0.0 && lib.frameRate <= kMaxFrameRate)) {
        throw FlumpError("frameRate must be above 0 and at most 1000, not " + std::to_string(lib.frameRate));
    }
    for (const auto& movie : lib.movies) {
        for (const LayerMold& layer : movie->layers) layer.validate(movie->id, kMaxFrames);
    }
    NestingCheck(lib.movies).run();
    return lib;
}

}  // namespace quorvale::flump
