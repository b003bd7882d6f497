// The level's art as the level view asks for it: the level atlas holds a picture for every texture the
// shipped object catalogue names (platforms once per theme with every variant the model may pick, the
// other entries as a picture or a numbered frame sequence, every weapon's sequence), and the crate
// library has an opening movie of at least 20 frames for every weapon key of the catalogue.
#include <zip.h>

#include <cctype>
#include <cstdio>

#include "BakeSupport.hpp"

namespace {

using namespace bake_test;
using nlohmann::json;

const char* const kThemes[] = {"1", "2", "3"};
constexpr int kCrateMovieFrames = 20;

pugi::xml_node catalogueRoot(pugi::xml_document& document) {
    EXPECT_TRUE(document.load_file((kContent / "config/gameConfig.xml").c_str()));
    return document.document_element();
}

// The random variants the world model may store for a platform texture: "platform3a0" can become
// platform3a0..2, "platform2b0" platform2b0..1, "platform3b0" platform3b0..2 and "wall_pattern0" or
// "wall_pattern1" wall_pattern0..2; other names stay as they are.
std::vector<std::string> platformVariants(const std::string& texture) {
    const std::pair<const char*, int> families[] = {
        {"platform3a", 3}, {"platform2b", 2}, {"platform3b", 3}, {"wall_pattern", 3}};
    for (const auto& [family, count] : families) {
        const std::string stem = family;
        if (texture.size() == stem.size() + 1 && texture.compare(0, stem.size(), stem) == 0 &&
            std::isdigit(static_cast<unsigned char>(texture.back()))) {
            std::vector<std::string> names;
            for (int i = 0; i < count; ++i) names.push_back(stem + std::to_string(i));
            return names;
        }
    }
    return {texture};
}

std::string frameName(const std::string& prefix, int index) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", index);
    return prefix + digits;
}

bool holdsPictureOrSequence(const std::map<std::string, Rect>& regions, const std::string& name) {
    return regions.count(name) || regions.count(frameName(name, 0));
}

std::string readZipEntry(const fs::path& archive, const std::string& entry) {
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_RDONLY, &error);
    if (!zip) return {};
    std::string bytes;
    zip_stat_t stat;
    if (zip_stat(zip, entry.c_str(), 0, &stat) == 0) {
        if (zip_file_t* file = zip_fopen(zip, entry.c_str(), 0)) {
            bytes.resize(stat.size);
            const zip_int64_t read = zip_fread(file, bytes.data(), stat.size);
            bytes.resize(read < 0 ? 0 : std::size_t(read));
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return bytes;
}

// Frames of each movie of a baked library: the furthest keyframe end over its layers.
std::map<std::string, int> movieFrames(const json& library) {
    std::map<std::string, int> frames;
    for (const auto& movie : library.at("movies")) {
        int length = 0;
        for (const auto& layer : movie.at("layers")) {
            for (const auto& key : layer.at("keyframes")) {
                length = std::max(length, key.at("index").get<int>() + key.at("duration").get<int>());
            }
        }
        frames[movie.at("id").get<std::string>()] = length;
    }
    return frames;
}

TEST_F(BakeOurContent, LevelAtlasHoldsEveryTextureTheCatalogueNames) {
    pugi::xml_document document;
    const auto root = catalogueRoot(document);
    const auto catalogue = root.child("levelObjects");
    ASSERT_TRUE(catalogue);
    for (const char* scale : {"1x", "2x"}) {
        SCOPED_TRACE(scale);
        const auto regions = checkAtlas(out() / "assets" / scale / "levelObjects/levelAtlas.xml");
        ASSERT_FALSE(regions.empty());
        for (const auto& entry : catalogue.children()) {
            const std::string texture = entry.attribute("texture").as_string();
            if (texture.empty()) continue;
            const std::string kind = entry.name();
            if (kind == "platform") {
                for (const std::string& variant : platformVariants(texture)) {
                    for (const char* theme : kThemes) {
                        EXPECT_TRUE(regions.count(theme + variant)) << "no platform picture " << theme + variant;
                    }
                }
            } else {
                EXPECT_TRUE(holdsPictureOrSequence(regions, texture))
                    << "no picture or frame sequence for the " << kind << " texture " << texture;
            }
        }
        for (const auto& sword : root.child("swords").children("sword")) {
            const std::string texture = sword.attribute("texture").as_string();
            EXPECT_TRUE(regions.count(frameName(texture, 0)))
                << "no frame sequence for the weapon " << sword.attribute("key").as_string();
        }
    }
}

TEST_F(BakeOurContent, CrateLibraryHasAnOpeningMovieForEveryWeaponKey) {
    pugi::xml_document document;
    const auto swords = catalogueRoot(document).child("swords");
    ASSERT_TRUE(swords.child("sword"));
    for (const char* scale : {"1x", "2x"}) {
        SCOPED_TRACE(scale);
        const std::string text =
            readZipEntry(out() / "assets" / scale / "levelObjects/flumpAnimations.zip", "library.json");
        ASSERT_FALSE(text.empty()) << "the crate library or its library.json is missing";
        const auto frames = movieFrames(json::parse(text));
        for (const auto& sword : swords.children("sword")) {
            const std::string key = sword.attribute("key").as_string();
            const auto movie = frames.find(key);
            ASSERT_NE(movie, frames.end()) << "no crate movie for " << key;
            EXPECT_GE(movie->second, kCrateMovieFrames) << "the crate movie of " << key << " is too short";
        }
    }
}

// The ninja's bubbles: the three signs of 19 frames and the 3-2-1 countdown of 71, at both scales.
TEST_F(BakeOurContent, MessageLibraryHoldsTheNinjasBubbles) {
    const std::pair<const char*, int> bubbles[] = {
        {"GateMessage", 19}, {"SwordMessage", 19}, {"SwordBrokenMessage", 19}, {"SwordRunningOutOfTimeMessage", 71}};
    for (const char* scale : {"1x", "2x"}) {
        SCOPED_TRACE(scale);
        const std::string text =
            readZipEntry(out() / "assets" / scale / "levelObjects/messageInGame.zip", "library.json");
        ASSERT_FALSE(text.empty()) << "the bubble library or its library.json is missing";
        const auto frames = movieFrames(json::parse(text));
        for (const auto& [name, length] : bubbles) {
            const auto movie = frames.find(name);
            ASSERT_NE(movie, frames.end()) << "no bubble " << name;
            EXPECT_EQ(movie->second, length) << name;
        }
    }
}

}  // namespace
