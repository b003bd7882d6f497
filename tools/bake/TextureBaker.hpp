#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/art: every SVG at 1x and 2x into assets/1x and assets/2x, as loose PNGs or packed
// into a folder's atlas, and the pictures built into the application (art/app, 2x only, into app/).
// The folder rules are described at the top of main.cpp.
class TextureBaker {
public:
    // Atlas pages are at most this many pixels wide and high at 2x (half of it at 1x).
    static constexpr int kMaxAtlasSide = 4096;
    // Empty pixels between atlas regions at 1x (twice as many at 2x). A region whose every pixel is
    // opaque, on a page whose padding is at least two pixels, has its edge pixels repeated one pixel
    // into the padding and is marked opaque="true": it can be drawn without blending, and filtering
    // at its edges finds its own colours. With a single pixel of padding that pixel is read by the
    // filtering of both neighbours, so at 1x no region is marked.
    static constexpr int kAtlasPadding = 1;

    TextureBaker(std::filesystem::path artFolder, Output& output);
    void bake();

private:
    void bakeFolder(const std::string& folder);
    void bakeApplicationPictures();
    void bakeAtlas(const std::string& folder);
    void bakeLoose(const std::string& folder, const std::string& file);
    void claimTexture(const std::string& name, const std::string& from);

    std::filesystem::path art_;
    Output& output_;
    std::map<std::string, std::string> textures_;  // texture name -> source that made it
    std::map<std::string, std::string> atlases_;   // atlas name -> its folder
};

}  // namespace quorvale::bake
