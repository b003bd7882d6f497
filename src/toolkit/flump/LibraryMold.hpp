#pragma once

#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "toolkit/flump/MovieMold.hpp"
#include "toolkit/flump/TextureGroupMold.hpp"

namespace quorvale::flump {

// The library document ("library.json") as read.
struct LibraryMold {
    // Limits a document must keep. They lie far above any library of ours and stop a malformed or
    // hostile document before it costs memory or time.
    static constexpr int kMaxFrames = 100000;           // frames of one layer
    static constexpr int kMaxDisplaysPerMovie = 20000;  // display objects one new movie builds, nesting included
    static constexpr int kMaxNesting = 32;              // movies inside movies

    double frameRate = 0.0;
    std::string md5;
    std::string textureFormat = "png";
    std::vector<std::shared_ptr<MovieMold>> movies;
    std::vector<TextureGroupMold> textureGroups;

    // The process-wide cache of parsed documents; the loader keys and fills it, and nothing is removed.
    static std::map<std::string, std::shared_ptr<LibraryMold>>& staticLibrary();

    // Sorts the groups by scale, then picks the largest whose scale is at most the one asked for, or the
    // smallest when all are larger; nullptr without groups.
    const TextureGroupMold* bestTextureGroupForScaleFactor(int scaleFactor);

    // Reads the document and checks what playback relies on: a positive frame rate, keyframes that begin
    // at 0 and follow each other without gaps, no movie nested in itself, and the limits above. Throws
    // FlumpError (or MoldJson's errors) on the first fault.
    static LibraryMold fromJSON(const nlohmann::json& object);
};

}  // namespace quorvale::flump
