/*
 * Bakes a tree of SVG pictures into PNG textures at 1x and 2x and hands them to the Output. bake
 * walks the top folders: a folder with an atlas.json becomes one packed page plus an XML listing
 * for each scale, other folders give one texture per picture, and "app" is baked at 2x only. Names
 * of loose pictures and atlas regions share the textures_ map, while atlas names are kept in
 * atlases_. Both maps fill up during the walk, so a clash is reported at the later source.
 */
#include "TextureBaker.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "BakeError.hpp"
#include "ShelfPacker.hpp"
#include "Source.hpp"
#include "SvgPicture.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

constexpr const char* kAtlasFile = "atlas.json";
constexpr const char* kApplicationFolder = "app";
// Atlases are laid out once at 1x under half the side limit, which suits a largest scale of 2; a
// larger scale here needs that limit changed too.
constexpr int kScales[] = {1, 2};
// A region's painted boxes come from at most this many cuts in depth (so at most 8 boxes).
constexpr int kPaintedCuts = 3;

// The length test comes first because the subtraction would wrap around for a shorter text. Case
// matters, so ".SVG" does not match ".svg".
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Cuts off four characters without looking at them; callers must have checked for ".svg" before.
std::string stem(const std::string& file) { return file.substr(0, file.size() - 4); }

std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

std::string scaleFolder(int scale) { return "assets/" + std::to_string(scale) + "x/"; }

// Checks each part between slashes with plainName, so empty parts, "." and ".." are refused; "/a",
// "a//b" and "a/../b" all fail.
bool plainPath(const std::string& path) {
    std::istringstream parts(path);
    std::string part;
    int count = 0;
    while (std::getline(parts, part, '/')) {
        // Digit sets are named like "DomCasualStd - Black/0001": inner blanks are allowed in region paths.
        std::string plain = part;
        // Only the copy is changed, to let inner blanks pass. A part with a blank at either end
        // keeps its blanks and is refused by plainName.
        if (!plain.empty() && plain.front() != ' ' && plain.back() != ' ')
            std::replace(plain.begin(), plain.end(), ' ', '_');
        if (!Source::plainName(plain)) return false;
        ++count;
    }
    // getline yields no empty part after a final slash, so "a/" needs its own test. The count
    // comes first because back() must not be called on an empty path.
    return count > 0 && path.back() != '/';
}

std::string xmlText(const pugi::xml_document& document) {
    std::ostringstream text;
    document.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    return text.str();
}

// The boxes of a region (part of image) that hold all it can show, as "x,y,width,height" relative to the
// region and apart by spaces, when drawing only those leaves out a fifth of the region or more; else "".
// The renderer then sends those boxes instead of the whole region: a transparent pixel costs a CPU
// rasteriser as much as a painted one.
std::string paintedAttribute(const Image& image, const Image::Box& part) {
    const std::vector<Image::Box> parts = image.paintedParts(part, kPaintedCuts);
    long area = 0;
    for (const Image::Box& p : parts) area += static_cast<long>(p.width) * p.height;
    // Whole-number form of area > 4/5 of the region. For 100 by 100 pixels, boxes covering 8000
    // are still listed and 8001 are not.
    if (parts.empty() || area * 5 > static_cast<long>(part.width) * part.height * 4) return {};
    std::string text;
    for (const Image::Box& p : parts) {
        if (!text.empty()) text += ' ';
        // Subtracting the corner of part makes the boxes count from the trimmed region, not from
        // the whole picture.
        text += std::to_string(p.x - part.x) + ',' + std::to_string(p.y - part.y) + ',' + std::to_string(p.width) +
                ',' + std::to_string(p.height);
    }
    return text;
}

}  // namespace

TextureBaker::TextureBaker(fs::path artFolder, Output& output) : art_(std::move(artFolder)), output_(output) {}

void TextureBaker::bake() {
    std::error_code ec;
    // A missing art folder is no error; there is simply nothing to bake.
    if (!fs::exists(art_, ec)) return;
    for (const std::string& file : Source::listFiles(art_)) {
        // Listed paths are relative to the art folder, so one without a slash lies directly in it.
        if (file.find('/') == std::string::npos) {
            throw BakeError((art_ / file).string() + ": pictures belong in a folder under art/ (the asset folder)");
        }
    }
    for (const std::string& folder : Source::listFolders(art_)) {
        if (folder == kApplicationFolder) {
            bakeApplicationPictures();
        } else {
            bakeFolder(folder);
        }
    }
}

void TextureBaker::bakeFolder(const std::string& folder) {
    const fs::path path = art_ / folder;
    // folder may be a path such as "panels/common". Only its last part is tested, since the
    // parents passed this test on the way down.
    if (!Source::plainName(fs::path(folder).filename().string())) {
        throw BakeError(path.string() + ": folder names may hold only letters, digits, '_', '-' and '.'");
    }
    // An atlas takes in its whole subtree, so this returns before the sub-folders are visited.
    if (fs::exists(path / kAtlasFile)) {
        bakeAtlas(folder);
        return;
    }
    for (const std::string& file : Source::listFiles(path)) {
        // listFiles is recursive, so deeper files turn up here as well. The calls at the end bake
        // them; without this skip they would be baked twice.
        if (file.find('/') != std::string::npos) continue;  // in a sub-folder: baked below
        if (!endsWith(file, ".svg")) {
            throw BakeError((path / file).string() + ": only SVG pictures (and atlas.json) belong in art folders");
        }
        bakeLoose(folder, file);
    }
    for (const std::string& sub : Source::listFolders(path)) bakeFolder(join(folder, sub));
}

void TextureBaker::bakeApplicationPictures() {
    const fs::path path = art_ / kApplicationFolder;
    for (const std::string& file : Source::listFiles(path)) {
        if (file.find('/') != std::string::npos || !endsWith(file, ".svg")) {
            throw BakeError((path / file).string() +
                            ": art/app holds only SVG pictures, no sub-folders or atlas (they are baked at "
                            "2x into app/)");
        }
        const SvgPicture picture(path / file);
        // These pictures claim no texture name, so one may share its name with a loose picture or
        // an atlas region.
        output_.add(std::string(kApplicationFolder) + "/" + stem(file) + ".png", picture.render(2).encodePng(),
                    (path / file).string());
    }
}

void TextureBaker::bakeLoose(const std::string& folder, const std::string& file) {
    const fs::path source = art_ / folder / file;
    const std::string name = stem(file);
    if (!Source::plainName(name)) {
        throw BakeError(source.string() + ": picture names may hold only letters, digits, '_', '-' and '.'");
    }
    // Claimed once for both scales, whose files share the name. The folder is not part of it, so
    // two loose pictures named alike clash even in different folders.
    claimTexture(name, source.string());
    const SvgPicture picture(source);
    for (int scale : kScales) {
        output_.add(scaleFolder(scale) + folder + "/" + name + ".png", picture.render(scale).encodePng(),
                    source.string());
    }
}

void TextureBaker::bakeAtlas(const std::string& folder) {
    const fs::path path = art_ / folder;
    const fs::path settingsPath = path / kAtlasFile;
    const nlohmann::json settings = Source::readJsonObject(settingsPath, {"atlas", "folder"});
    if (!settings.contains("atlas") || !settings["atlas"].is_string() ||
        !Source::plainName(settings["atlas"].get<std::string>())) {
        throw BakeError(settingsPath.string() +
                        ": \"atlas\" must name the atlas (letters, digits, '_', '-' and '.' only)");
    }
    const std::string atlas = settings["atlas"].get<std::string>();
    // Without a "folder" setting the atlas is written under the same path it has in the art
    // folder.
    std::string into = folder;
    if (settings.contains("folder")) {
        if (!settings["folder"].is_string() || !plainPath(settings["folder"].get<std::string>())) {
            throw BakeError(settingsPath.string() + ": \"folder\" must be a relative folder such as \"panels/common\"");
        }
        into = settings["folder"].get<std::string>();
    }
    // Atlas names must differ even when their target folders do. They are not compared with
    // texture names.
    if (auto known = atlases_.find(atlas); known != atlases_.end()) {
        throw BakeError(settingsPath.string() + ": atlas name \"" + atlas + "\" is already used by " + known->second);
    }
    atlases_.emplace(atlas, settingsPath.string());

    // The picture is held by pointer because SvgPicture cannot be copied or moved, while the
    // vector moves its elements as it grows. It stays parsed because it is drawn again at 2x.
    struct Region {
        std::string name;
        std::unique_ptr<SvgPicture> picture;
    };
    // regions, small, trims, sizes and the layout's placements all share one index, so their order
    // must stay the same.
    std::vector<Region> regions;
    for (const std::string& file : Source::listFiles(path)) {
        if (file == kAtlasFile) continue;
        const fs::path source = path / file;
        // Only the atlas.json at the top was skipped above; one deeper down is refused, as its
        // pictures would belong to two atlases.
        if (fs::path(file).filename() == kAtlasFile) {
            throw BakeError(source.string() + ": an atlas folder's sub-folders are part of it and cannot hold atlases");
        }
        if (!endsWith(file, ".svg")) {
            throw BakeError(source.string() + ": only SVG pictures (and atlas.json) belong in art folders");
        }
        // Region names keep their sub-folder: "digits/0001.svg" becomes "digits/0001".
        const std::string name = stem(file);
        if (!plainPath(name)) {
            throw BakeError(source.string() + ": region names may hold only letters, digits, '_', '-', '.' and '/'");
        }
        claimTexture(name, source.string());
        regions.push_back({name, std::make_unique<SvgPicture>(source)});
    }
    if (regions.empty()) throw BakeError(path.string() + ": atlas \"" + atlas + "\" has no pictures");

    // Each picture is packed without its fully transparent border (one pixel of it kept at 1x, so that
    // filtering at the edges reads what it read before); the atlas gives the whole picture as the
    // region's frame, so that it is drawn at the same place and size.
    std::vector<Image::Box> trims;
    std::vector<Image> small;  // the 1x pictures, rendered once for their trim and the 1x page
    std::vector<ShelfPacker::Size> sizes;
    for (const Region& region : regions) {
        // The reference holds only until the next emplace_back, which may move the images, so it
        // is not used beyond this round.
        const Image& picture = small.emplace_back(region.picture->render(1));
        const Image::Box whole{0, 0, picture.width(), picture.height()};
        Image::Box box = picture.visibleBounds();
        if (box.width == 0) {
            box = whole;  // nothing visible: kept as it is
        } else {
            // Grows the visible box by one pixel on each side, held within the picture. In a 64 by
            // 64 picture, a box at 10,12 of 20 by 30 becomes 9,11 of 22 by 32.
            const int left = std::max(0, box.x - 1), top = std::max(0, box.y - 1);
            box = {left, top, std::min(whole.width, box.x + box.width + 1) - left,
                   std::min(whole.height, box.y + box.height + 1) - top};
        }
        trims.push_back(box);
        sizes.push_back({box.width, box.height});
    }
    // One layout serves both scales, so 2x positions are exactly twice the 1x ones. Halving the
    // limit makes the doubled page fit within kMaxAtlasSide.
    const ShelfPacker::Layout layout = ShelfPacker::pack(sizes, kAtlasPadding, kMaxAtlasSide / 2,
                                                         "atlas " + atlas + " (" + path.string() +
                                                             ", sizes at 1x, where the limit is half the 2x limit of " +
                                                             std::to_string(kMaxAtlasSide) + ")");

    for (int scale : kScales) {
        Image page(layout.width * scale, layout.height * scale);
        pugi::xml_document document;
        auto declaration = document.append_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "utf-8";
        auto root = document.append_child("TextureAtlas");
        // Names the page without a folder, as the PNG is written next to the XML.
        root.append_attribute("imagePath") = (atlas + ".png").c_str();
        for (std::size_t i = 0; i < regions.size(); ++i) {
            std::optional<Image> rendered;
            // The 1x picture is already in small, so only other scales are drawn here.
            if (scale != 1) rendered.emplace(regions[i].picture->render(scale));
            const Image& image = rendered ? *rendered : small[i];
            const Image::Box whole{0, 0, image.width(), image.height()};
            // The trim is multiplied, not measured again: 9,11 of 22 by 32 becomes 18,22 of 44 by
            // 64 at 2x, so a region covers the same part of the picture at both scales.
            Image::Box part{trims[i].x * scale, trims[i].y * scale, trims[i].width * scale, trims[i].height * scale};
            part.width = std::min(part.width, whole.width - part.x);
            part.height = std::min(part.height, whole.height - part.y);
            const int x = layout.placements[i].x * scale, y = layout.placements[i].y * scale;
            page.place(image, part, x, y);
            auto region = root.append_child("SubTexture");
            region.append_attribute("name") = regions[i].name.c_str();
            region.append_attribute("x") = x;
            region.append_attribute("y") = y;
            region.append_attribute("width") = part.width;
            region.append_attribute("height") = part.height;
            if (part != whole) {
                // The offsets are negative because they give the whole picture's corner as seen
                // from the region: a trim at 9,11 gives -9 and -11. An untrimmed region needs no
                // frame.
                region.append_attribute("frameX") = -part.x;
                region.append_attribute("frameY") = -part.y;
                region.append_attribute("frameWidth") = whole.width;
                region.append_attribute("frameHeight") = whole.height;
            }
            // The ring of repeated edge pixels stays inside the padding, clear of the ring a
            // neighbour's filtering reads, only when the padding is two pixels or more. (A trimmed
            // picture keeps a transparent pixel around it, so only a picture packed whole is opaque.)
            if (kAtlasPadding * scale >= 2 && part == whole && image.isOpaque()) {
                page.extrude(x, y, part.width, part.height);
                // Written only together with the repeated edge. With a padding of 1, an opaque
                // picture gets it at 2x but not at 1x.
                region.append_attribute("opaque") = true;
            } else if (const std::string painted = paintedAttribute(image, part); !painted.empty()) {
                // Reached for regions not marked opaque, and left out when paintedAttribute
                // returns an empty text.
                region.append_attribute("painted") = painted.c_str();
            }
        }
        // Page and listing share this base, so they differ only in their extension. Both name
        // atlas.json as their source, since no single picture stands for them.
        const std::string base = scaleFolder(scale) + into + "/" + atlas;
        output_.add(base + ".png", page.encodePng(), settingsPath.string());
        output_.add(base + ".xml", xmlText(document), settingsPath.string());
    }
}

// Must run before a picture's output is added. The map keeps the source of the first claim so that
// the error can name both files.
void TextureBaker::claimTexture(const std::string& name, const std::string& from) {
    if (auto known = textures_.find(name); known != textures_.end()) {
        throw BakeError(from + ": texture name \"" + name + "\" is already made by " + known->second +
                        " (texture names must be unique over all folders)");
    }
    textures_.emplace(name, from);
}

}  // namespace quorvale::bake
