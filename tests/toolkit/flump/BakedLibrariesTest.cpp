// The libraries the baker exports from our rigs, read as the game reads them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FlumpTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/files/ZipReader.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flumptest {
namespace {

namespace fs = std::filesystem;

// Takes a path relative to the baked content folder. A file that cannot be opened yields an empty
// string and no error, so callers have to check for emptiness.
std::string readBaked(const std::string& path) {
    std::ifstream in(fs::path(QUORVALE_BAKED_CONTENT) / path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The map sorts entries by name, so the archive's own order is handed out through the optional
// vector. A repeated name would appear twice there, while the map keeps the last bytes. A read
// error is reported as a test failure, but the function still returns what it has.
std::map<std::string, std::string> entriesOf(const std::string& zip, std::vector<std::string>* order = nullptr) {
    platform::ZipReader reader;
    EXPECT_TRUE(reader.read(zip)) << reader.error();
    std::map<std::string, std::string> out;
    for (const auto& e : reader.entries()) {
        if (order) order->push_back(e.name);
        out[e.name] = e.bytes;
    }
    return out;
}

const std::vector<std::string> kLibraries = {"assets/1x/logo/kivandorBlandFlump.zip",
                                             "assets/2x/logo/kivandorBlandFlump.zip", "assets/1x/demo/flumpDemo.zip",
                                             "assets/2x/demo/flumpDemo.zip"};

TEST(BakedLibraries, EveryArchiveHasTheEntriesTheLoaderNeeds) {
    for (const std::string& path : kLibraries) {
        const std::string zip = readBaked(path);
        // Stops here when the file is absent, since the checks below would just repeat that one
        // cause.
        ASSERT_FALSE(zip.empty()) << path << " was not baked";
        std::vector<std::string> order;
        auto entries = entriesOf(zip, &order);
        // Compares the full list, so an extra or misplaced entry fails as well as a missing one.
        EXPECT_EQ(order, (std::vector<std::string>{"atlas0.png", "library.json", "md5", "version"})) << path;
        EXPECT_EQ(entries["version"], "2") << path;
        const json doc = json::parse(entries["library.json"]);
        EXPECT_EQ(doc["frameRate"], 24);
        // The checksum is stored both in the document and as an entry of its own, and the two must
        // agree.
        EXPECT_EQ(doc["md5"], entries["md5"]);
        EXPECT_EQ(entries["md5"].size(), 32u);
        ASSERT_EQ(doc["textureGroups"].size(), 1u);
        // This holds for the 2x folder too: the larger size is baked into the numbers and not
        // declared as a scale factor.
        EXPECT_EQ(doc["textureGroups"][0]["scaleFactor"], 1);
        EXPECT_EQ(doc["textureGroups"][0]["atlases"][0]["file"], "atlas0.png");
        for (const auto& m : doc["movies"]) {
            for (const auto& l : m["layers"]) {
                if (l.contains("flipbook")) {
                    EXPECT_EQ(l["flipbook"], true) << "a flipbook key is only written true";
                }
                // Keyframes must cover the layer from frame 0 without gaps or overlaps. After
                // index 0 with duration 3, the next index has to be 3.
                int next = 0;
                for (const auto& k : l["keyframes"]) {
                    EXPECT_EQ(k["index"], next) << path << " " << m["id"] << "/" << l["name"];
                    next = k["index"].get<int>() + k["duration"].get<int>();
                }
            }
        }
        // And the library parses and checks as the game does.
        EXPECT_NO_THROW(flump::LibraryMold::fromJSON(doc)) << path;
    }
}

TEST(BakedLibraries, TheTwoScaleFoldersDifferOnlyInSize) {
    for (const std::string& name : {std::string("logo/kivandorBlandFlump.zip"), std::string("demo/flumpDemo.zip")}) {
        const json one = json::parse(entriesOf(readBaked("assets/1x/" + name))["library.json"]);
        const json two = json::parse(entriesOf(readBaked("assets/2x/" + name))["library.json"]);
        // The comparison samples the first layer of the first movie and, further down, the first
        // texture of the atlas.
        const auto& k1 = one["movies"][0]["layers"][0]["keyframes"];
        const auto& k2 = two["movies"][0]["layers"][0]["keyframes"];
        ASSERT_EQ(k1.size(), k2.size());
        for (std::size_t i = 0; i < k1.size(); ++i) {
            if (k1[i].contains("loc")) {
                // Positions and pivots are in pixels and double with the artwork: a loc of 15 at
                // 1x must be 30 at 2x.
                EXPECT_EQ(k2[i]["loc"][1].get<double>(), 2 * k1[i]["loc"][1].get<double>());
            }
            if (k1[i].contains("pivot")) {
                EXPECT_EQ(k2[i]["pivot"][0].get<double>(), 2 * k1[i]["pivot"][0].get<double>());
            }
            if (k1[i].contains("scale")) {
                // Scale is a ratio applied to an image that is already twice as large, so it must
                // stay equal; doubling it too would quadruple the result.
                EXPECT_EQ(k2[i]["scale"], k1[i]["scale"]);
            }
        }
        const auto& t1 = one["textureGroups"][0]["atlases"][0]["textures"][0]["rect"];
        const auto& t2 = two["textureGroups"][0]["atlases"][0]["textures"][0]["rect"];
        // Both the place in the atlas and the width and height double.
        for (int i = 0; i < 4; ++i) EXPECT_EQ(t2[i].get<int>(), 2 * t1[i].get<int>());
    }
}

TEST(BakedLibraries, TheDemoLibraryPlays) {
    ManualRuntime rt;
    auto future = flump::LibraryLoader::loadBytes(readBaked("assets/1x/demo/flumpDemo.zip"));
    runUntilComplete(rt, future);
    ASSERT_TRUE(future->isSuccessful()) << future->error();
    auto lib = resultLibrary(future);
    auto names = lib->movieSymbols();
    // Sorted first, so the check does not depend on the order in which the library lists its
    // symbols.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"blink", "nest", "walk", "~inner"}));

    auto walk = lib->createMovie("walk");
    EXPECT_EQ(walk->numFrames(), 21);
    // Jumps by label, which must resolve to frame 10; child 1 must then stand at x 40.
    walk->goTo("back");
    EXPECT_EQ(walk->frame(), 10);
    EXPECT_EQ(walk->getChildAt(1)->x(), 40);
    auto blink = lib->createMovie("blink");
    EXPECT_EQ(blink->numFrames(), 6);
    auto red = dynamic_cast<platform::Image*>(blink->getChildAt(0).get());
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->width(), 20);
    // Frame 4 lies in a keyframe without an image, so whatever stands in the layer's place must
    // not be an Image.
    blink->goTo(4);
    EXPECT_EQ(dynamic_cast<platform::Image*>(blink->getChildAt(0).get()), nullptr) << "the empty keyframe";
    auto nest = lib->createMovie("nest");
    // A keyframe may refer to another movie, and its child is then a Movie instead of an Image.
    EXPECT_TRUE(std::dynamic_pointer_cast<flump::Movie>(nest->getChildAt(0)));
}

}  // namespace
}  // namespace quorvale::flumptest
