#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/anim: every animation rig into a keyframe-animation library archive per asset scale,
// assets/1x/<folder>/<library>.zip and assets/2x/<folder>/<library>.zip, that the game's animation
// runtime loads. An archive holds, sorted by name and written the same way every time (deflate level
// 9, a fixed time stamp):
//   atlas0.png     the rig's parts packed at that scale (none when the rig has no parts)
//   library.json   frameRate 24, md5, movies, one texture group of scaleFactor 1
//   md5            the digest of the document and the atlas
//   version        exactly "2"
// The 2x archive is the 1x one with every position, pivot and region doubled and its parts drawn at
// twice the size: the scale folder, not the texture group, decides the art size.
//
// A rig is a folder content/anim/<library>/ with rig.json and the SVG parts it names:
//
//   {
//     "folder": "logo",                  output folder under assets/<s>x/ (required)
//     "library": "kivandorBlandFlump",   library name (default: the rig folder's name)
//     "parts": {                         image symbols
//       "disc": {"svg": "disc.svg", "origin": [60, 60]}
//     },                                 origin: registration point in the SVG's 1x pixels
//     "movies": [                        movie symbols; ids beginning with "~" are nested ones by habit
//       {"id": "logo", "layers": [       bottom layer first
//         {"name": "back", "flipbook": true, "keyframes": [
//           {"duration": 6, "ref": "disc", "loc": [0, -40], "scale": 0.2, "alpha": 0, "ease": -1,
//            "label": "appear"},
//           {"duration": 6, "scale": [1.1, 1.1], "alpha": 1, "rotate": 15}
//         ]}
//       ]}
//     ],
//     "sound": {                         optional: a short synthesised sound written beside the libraries
//       "file": "app/kivandorLogo.wav", "rate": 22050,
//       "notes": [{"at": 0, "length": 400, "pitch": 523.25, "volume": 0.5}]
//     }
//   }
//
// Keyframes follow each other from frame 0: each lasts "duration" whole frames (at least 1). A
// keyframe shows "ref" (a part or a movie of the same rig; null: nothing) placed with:
//   "loc" [x, y] (1x points in the movie), "scale" [sx, sy] or one number, "rotate" (degrees),
//   "skew" [kx, ky] (degrees; rotate is added to both), "alpha" 0..1, "visible",
//   "pivot" [px, py] (the point of the symbol placed at loc: 1x points of the part; default the part's
//   origin, or 0,0 for a movie),
// and, for the way to the next keyframe, "ease" (-1 fast start .. 1 slow start) and "tweened"
// (default true). ref, loc, scale, rotate/skew, alpha and visible carry over from the keyframe before
// when left out; pivot, ease, tweened and label do not. "label" puts a frame label on the keyframe's
// first frame. A layer is a flipbook (each keyframe its own display object) only when "flipbook" is
// true; the key is never written otherwise. Sounds: each note is a bell-like tone (a sine with two
// overtones, a 10 ms attack and an exponential decay) of "length" ms starting "at" ms; the result is
// 16-bit mono PCM WAV at "rate" samples a second.
class FlumpExporter {
public:
    static constexpr int kFrameRate = 24;
    // The 2x atlas page may be at most this large on a side.
    static constexpr int kMaxAtlasSide = 4096;
    static constexpr int kAtlasPadding = 1;
    static constexpr const char* kRigFile = "rig.json";

    FlumpExporter(std::filesystem::path animFolder, Output& output);
    void bake();

private:
    void bakeRig(const std::string& folder);

    std::filesystem::path anim_;
    Output& output_;
    std::map<std::string, std::string> libraries_;  // library name -> its rig
};

}  // namespace quorvale::bake
