// Shared by the baker's tests: running the bake program as the build does (bake <content-dir> <out-dir>),
// reading what it wrote, and the two fixtures (our own content, baked once for the whole suite, and
// small made-up content folders).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TemporaryFolder.hpp"

namespace bake_test {

namespace fs = std::filesystem;

inline const fs::path kContent = QUORVALE_CONTENT_SOURCE;

class TempFolder : public quorvale::testing::TemporaryFolder {
public:
    TempFolder() : TemporaryFolder("quorvale-bake") {}
};

inline std::string quoted(const fs::path& path) {
    std::string text = "'";
    for (char c : path.string()) text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

struct BakeResult {
    int status = -1;
    std::string errors;
};

inline BakeResult bake(const fs::path& content, const fs::path& out) {
    TempFolder scratch;
    const fs::path errors = scratch.path() / "stderr.txt";
    const std::string command =
        quoted(QUORVALE_BAKE_PROGRAM) + " " + quoted(content) + " " + quoted(out) + " 2> " + quoted(errors);
    const int raw = std::system(command.c_str());
    BakeResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.errors = readFile(errors);
    return result;
}

// Every file under folder (relative path -> bytes).
inline std::map<std::string, std::string> allFiles(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[entry.path().lexically_relative(folder).generic_string()] = readFile(entry.path());
        }
    }
    return files;
}

struct Size {
    int width = -1;
    int height = -1;
    bool operator==(const Size& other) const { return width == other.width && height == other.height; }
};

// Width and height from a PNG file's IHDR chunk; -1 when the bytes are not a PNG.
inline Size pngSize(const std::string& bytes) {
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0 || bytes.compare(12, 4, "IHDR") != 0) return {};
    auto big = [&](std::size_t at) {
        return int((std::uint32_t(std::uint8_t(bytes[at])) << 24) | (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16) |
                   (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8) | std::uint32_t(std::uint8_t(bytes[at + 3])));
    };
    return {big(16), big(20)};
}

// A decoded picture as straight RGBA bytes.
class Pixels {
public:
    explicit Pixels(const fs::path& path) {
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (!loaded) return;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        if (!rgba) return;
        width_ = rgba->w;
        height_ = rgba->h;
        bytes_.resize(std::size_t(width_) * height_ * 4);
        for (int y = 0; y < height_; ++y) {
            std::memcpy(bytes_.data() + std::size_t(y) * width_ * 4,
                        static_cast<const std::uint8_t*>(rgba->pixels) + std::size_t(y) * rgba->pitch,
                        std::size_t(width_) * 4);
        }
        SDL_FreeSurface(rgba);
    }
    bool loaded() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint8_t* at(int x, int y) const { return bytes_.data() + (std::size_t(y) * width_ + x) * 4; }
    // True when some pixel inside the rectangle is not fully transparent.
    bool anyVisible(int x, int y, int w, int h) const {
        for (int j = y; j < y + h; ++j) {
            for (int i = x; i < x + w; ++i) {
                if (at(i, j)[3] != 0) return true;
            }
        }
        return false;
    }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> bytes_;
};

struct Rect {
    int x, y, width, height;
};

inline Rect rectOf(const pugi::xml_node& node) {
    return {node.attribute("x").as_int(-1), node.attribute("y").as_int(-1), node.attribute("width").as_int(-1),
            node.attribute("height").as_int(-1)};
}

// The size a region is drawn at: its frame when the atlas packed it trimmed, else the region itself.
inline Size drawnSizeOf(const pugi::xml_node& node) {
    if (node.attribute("frameWidth"))
        return {node.attribute("frameWidth").as_int(), node.attribute("frameHeight").as_int()};
    return {node.attribute("width").as_int(), node.attribute("height").as_int()};
}

// Each region's drawn size, by name.
inline std::map<std::string, Size> drawnSizes(const fs::path& xmlPath) {
    std::map<std::string, Size> sizes;
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(xmlPath.c_str())) << xmlPath;
    for (const auto& node : document.child("TextureAtlas").children("SubTexture"))
        sizes[node.attribute("name").as_string()] = drawnSizeOf(node);
    return sizes;
}

inline bool overlaps(const Rect& a, const Rect& b) {
    return a.width > 0 && a.height > 0 && b.width > 0 && b.height > 0 && a.x < b.x + b.width && b.x < a.x + a.width &&
           a.y < b.y + b.height && b.y < a.y + a.height;
}

// The viewBox size of an SVG source.
inline Size viewBoxSize(const fs::path& svg) {
    pugi::xml_document document;
    if (!document.load_file(svg.c_str())) return {};
    std::istringstream box(document.child("svg").attribute("viewBox").as_string());
    double x = 0, y = 0, w = -1, h = -1;
    box >> x >> y >> w >> h;
    return {int(w), int(h)};
}

// Checks one atlas description against its page: the named page exists beside it, every region lies
// inside the page, no two regions overlap, and every region has something drawn in it. Returns the
// regions by name.
inline std::map<std::string, Rect> checkAtlas(const fs::path& xmlPath) {
    std::map<std::string, Rect> regions;
    pugi::xml_document document;
    EXPECT_TRUE(document.load_file(xmlPath.c_str())) << xmlPath;
    const auto root = document.child("TextureAtlas");
    const fs::path page = xmlPath.parent_path() / root.attribute("imagePath").as_string();
    EXPECT_EQ(page.stem(), xmlPath.stem()) << "the atlas is named after its picture";
    const Size size = pngSize(readFile(page));
    const Pixels pixels(page);
    EXPECT_TRUE(pixels.loaded()) << page;
    EXPECT_EQ(pixels.width(), size.width);
    for (const auto& node : root.children("SubTexture")) {
        const std::string name = node.attribute("name").as_string();
        const Rect r = rectOf(node);
        EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width > 0 && r.height > 0 && r.x + r.width <= size.width &&
                    r.y + r.height <= size.height)
            << xmlPath << ": region " << name << " lies outside the " << size.width << "x" << size.height << " page";
        for (const auto& [otherName, other] : regions) {
            EXPECT_FALSE(overlaps(r, other)) << xmlPath << ": " << name << " overlaps " << otherName;
        }
        if (pixels.loaded() && r.x + r.width <= pixels.width() && r.y + r.height <= pixels.height()) {
            EXPECT_TRUE(pixels.anyVisible(r.x, r.y, r.width, r.height))
                << xmlPath << ": region " << name << " is empty";
        }
        EXPECT_TRUE(regions.emplace(name, r).second) << xmlPath << ": region " << name << " listed twice";
    }
    return regions;
}

// ---------------------------------------------------------------------------------------------------
// Our own content, baked once for all tests of the suite. ctest runs each test in a process of its own,
// so it bakes our content once beforehand (the fixture "our_content_baked") and names the folder in
// QUORVALE_TEST_OUR_BAKE; run directly, the suite bakes into a temporary folder of its own.

class BakeOurContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const char* shared = std::getenv("QUORVALE_TEST_OUR_BAKE"); shared != nullptr && *shared != '\0') {
            out_ = shared;
            result_ = fs::exists(out_ / ".baked")
                          ? BakeResult{0, ""}
                          : BakeResult{-1, "the shared bake " + out_.string() + " is missing or unfinished"};
            return;
        }
        folder_ = std::make_unique<TempFolder>();
        out_ = folder_->path() / "out";
        result_ = bake(kContent, out_);
    }
    static void TearDownTestSuite() { folder_.reset(); }
    void SetUp() override { ASSERT_EQ(result_.status, 0) << result_.errors; }
    static fs::path out() { return out_; }

    inline static std::unique_ptr<TempFolder> folder_;
    inline static fs::path out_;
    inline static BakeResult result_;
};

// ---------------------------------------------------------------------------------------------------
// Small made-up content folders.

inline const char* kSquare =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 8 6"><rect width="8" height="6" fill="#1b1035"/></svg>)";

inline std::string svg(int width, int height, const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\">" + body + "</svg>";
}

class BakeMadeUpContent : public ::testing::Test {
protected:
    fs::path content() const { return folder_.path() / "content"; }
    fs::path out() const { return folder_.path() / "out"; }
    void put(const std::string& path, const std::string& bytes) const { writeFile(content() / path, bytes); }

    TempFolder folder_;
};

}  // namespace bake_test
