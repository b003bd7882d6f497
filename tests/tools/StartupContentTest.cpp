// The content the game loads at start-up, before any screen: the five start-up folders at both scales
// and the fonts folder, with every texture name the shared screens and widgets ask for.
#include <cctype>

#include "BakeSupport.hpp"

namespace {

using namespace bake_test;

// Paths are relative to assets/1x and assets/2x, and texturesIn walks each of them with its
// sub-folders. No entry may therefore lie inside another: with "panels" added, everything in
// panels/common would be collected twice and reported as made twice.
const char* const kStartupFolders[] = {"common", "panels/common", "panels/additional", "particles", "logo"};

// Texture names in a folder (sub-folders included): atlas regions and loose pictures, with their sizes.
// Atlas names (the base names of their pictures) are collected separately.
struct FolderTextures {
    // Keyed by name alone, so a name repeated inside one folder keeps only the last size written.
    // Repeats are noticed only between folders, where the name test below merges these maps.
    std::map<std::string, Size> textures;
    std::set<std::string> atlases;
};

// Works in two passes, because a directory walk has no promised order and a picture may turn up
// before the XML that claims it. The walk records regions, atlas pages and all pictures; only
// afterwards are the pictures that are no atlas page added as textures of their own.
FolderTextures texturesIn(const fs::path& folder) {
    FolderTextures result;
    std::set<std::string> pages;
    std::map<std::string, Size> loose;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() == ".xml") {
            pugi::xml_document document;
            // An XML file that does not parse or has no TextureAtlas root is passed over without a
            // failure. Its picture is then not known as a page and counts as a loose texture.
            if (!document.load_file(entry.path().c_str()) || !document.child("TextureAtlas")) continue;
            const std::string page = document.child("TextureAtlas").attribute("imagePath").as_string();
            result.atlases.insert(fs::path(page).stem().string());
            // Joined to the XML's own folder so that the string equals the path the walk gives for
            // the picture. The later lookup compares text, so both must be spelled alike:
            // common/common.xml with imagePath "common.png" gives .../common/common.png.
            pages.insert((entry.path().parent_path() / page).string());
            for (const auto& region : document.child("TextureAtlas").children("SubTexture")) {
                result.textures[region.attribute("name").as_string()] = drawnSizeOf(region);
            }
        } else if (entry.path().extension() == ".png") {
            loose[entry.path().string()] = pngSize(readFile(entry.path()));
        }
    }
    for (const auto& [path, size] : loose) {
        // A loose picture goes by its file name without folder or extension, so a file coin.png
        // answers to "coin". It replaces a region of the same name in this folder.
        if (!pages.count(path)) result.textures[fs::path(path).stem().string()] = size;
    }
    return result;
}

std::vector<std::string> requiredNames() {
    std::vector<std::string> names = {"panel_background",
                                      "btn_next_normal",
                                      "rage-renderer-button-up",
                                      "rage-renderer-button-down",
                                      "rageMeter_icon_coin",
                                      "coin",
                                      "shop_coin",
                                      "textureSword",
                                      "textureLandDust",
                                      "logo_background"};
    // The menus and prompts, which load no folder of their own.
    for (const char* name : {"pause_base",
                             "btn_pause_resume_normal",
                             "btn_pause_replay_normal",
                             "btn_pause_volume_normal",
                             "btn_pause_volumeOff_normal",
                             "btn_pause_question_normal",
                             "btn_close_normal",
                             "btn_confirm_normal",
                             "btn_cancel_normal",
                             "btn_help_arrowL_normal",
                             "btn_help_arrowR_normal",
                             "help_icon_base",
                             "help_icon_movement",
                             "help_icon_wallJump",
                             "help_icon_shadow",
                             "help_icon_weapon",
                             "help_icon_stop",
                             "vevad-crying",
                             "rateThisGame",
                             "shop_error",
                             "btn_question_normal",
                             "result_noConnection",
                             "result_gameOver"}) {
        names.push_back(name);
    }
    for (int i = 0; i <= 9; ++i) names.push_back("DomCasualStd_rage_cost_" + std::to_string(i));
    names.push_back("DomCasualStd_rage_cost_zpt");
    names.push_back("DomCasualStd_rage_cost_point");
    // Zero padding to four digits gives preloader0000 to preloader0011, so sorting the names as
    // text also sorts the frames by number. The preloader test below relies on that when it looks
    // at the first and last name.
    for (int i = 0; i < 12; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "preloader%04d", i);
        names.push_back(name);
    }
    return names;
}

TEST_F(BakeOurContent, EveryStartupFolderHoldsAnAtlasAtBothScales) {
    for (const char* scale : {"1x", "2x"}) {
        for (const char* folder : kStartupFolders) {
            SCOPED_TRACE(std::string(scale) + "/" + folder);
            const fs::path path = out() / "assets" / scale / folder;
            // Must stop the test here: the recursive walk in texturesIn throws on a folder that
            // does not exist.
            ASSERT_TRUE(fs::is_directory(path));
            EXPECT_FALSE(texturesIn(path).atlases.empty());
        }
    }
    int fonts = 0;
    for (const auto& entry : fs::directory_iterator(out() / "assets/2x/fonts"))
        fonts += entry.path().extension() == ".fnt";
    EXPECT_GE(fonts, 1);
}

TEST_F(BakeOurContent, StartupFoldersHoldEveryNameTheSharedScreensAskFor) {
    for (const char* scale : {"1x", "2x"}) {
        SCOPED_TRACE(scale);
        // Turns the scale's digit into the divisor for sizes: '1' gives 1 and '2' gives 2.
        const int s = scale[0] - '0';
        std::map<std::string, Size> textures;
        std::set<std::string> atlases;
        for (const char* folder : kStartupFolders) {
            FolderTextures found = texturesIn(out() / "assets" / scale / folder);
            for (const auto& [name, size] : found.textures) {
                // emplace leaves an existing entry alone and returns false, so a name found in two
                // start-up folders fails here, while the size first found stays in use for the
                // checks below.
                EXPECT_TRUE(textures.emplace(name, size).second) << name << " is made twice";
            }
            atlases.insert(found.atlases.begin(), found.atlases.end());
        }
        for (const std::string& name : requiredNames()) EXPECT_TRUE(textures.count(name)) << name;
        // The atlases the asset manager keeps alive are named exactly so.
        EXPECT_TRUE(atlases.count("common"));
        EXPECT_TRUE(atlases.count("preloader"));

        // Sizes the layouts rely on (in 1x stage pixels).
        auto size = [&](const std::string& name) {
            // An absent name yields an empty Size, because map::at would throw and end the test.
            // Two absent names would then compare equal below; it is the loop over requiredNames
            // that reports them.
            const Size got = textures.count(name) ? textures.at(name) : Size{};
            // Brings both scales to the same units, so one set of expected numbers serves twice.
            // The 600 x 420 panel has to be 1200 x 840 in the 2x folder.
            return Size{got.width / s, got.height / s};
        };
        EXPECT_EQ(size("panel_background"), (Size{600, 420}));
        EXPECT_GE(std::min(size("btn_next_normal").width, size("btn_next_normal").height), 44) << "touch target";
        EXPECT_EQ(size("rage-renderer-button-up"), size("rage-renderer-button-down"));
        EXPECT_EQ(size("btn_pause_volume_normal"), size("btn_pause_volumeOff_normal"))
            << "the sound button's two looks";
        for (const char* button : {"btn_pause_resume_normal", "btn_close_normal", "btn_confirm_normal",
                                   "btn_cancel_normal", "btn_help_arrowL_normal", "btn_question_normal"}) {
            // The smaller side decides, so a button 60 wide and 40 high fails although its width
            // would do.
            EXPECT_GE(std::min(size(button).width, size(button).height), 44) << button << ": touch target";
        }
        // Only the heights must agree with that of the digit 0; the widths of the digits may
        // differ.
        for (int i = 0; i < 10; ++i) {
            EXPECT_EQ(size("DomCasualStd_rage_cost_" + std::to_string(i)).height,
                      size("DomCasualStd_rage_cost_0").height);
        }
    }
}

TEST_F(BakeOurContent, PreloaderFramesAreTheOnlyTexturesStartingWithItsName) {
    // The loading clip takes every texture whose name starts with "preloader", in any case, from
    // everything loaded: twelve equal frames and nothing else.
    for (const char* scale : {"1x", "2x"}) {
        SCOPED_TRACE(scale);
        std::vector<std::string> frames;
        std::set<std::string> sizes;
        // Goes through everything directly under the scale folder, not just the start-up folders,
        // since a stray match anywhere would join the clip. Sub-folders such as panels/common are
        // reached through their parent.
        for (const auto& folder : fs::directory_iterator(out() / "assets" / scale)) {
            for (const auto& [name, size] : texturesIn(folder.path()).textures) {
                std::string lower = name;
                // The cast matters: std::tolower is undefined for negative values, which a plain
                // char can hold.
                for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
                // Searching backwards from position 0 can only match at the very start, which
                // makes this a prefix test.
                if (lower.rfind("preloader", 0) != 0) continue;
                // Keeps the name as written, not the lowered copy, so "Preloader0000" is caught by
                // the prefix test and then fails the comparison of names. A frame present in two
                // folders is added twice and breaks the count of 12.
                frames.push_back(name);
                sizes.insert(std::to_string(size.width) + "x" + std::to_string(size.height));
            }
        }
        std::sort(frames.begin(), frames.end());
        // Guards the two lines below, as front and back are undefined on an empty vector.
        ASSERT_EQ(frames.size(), 12u);
        EXPECT_EQ(frames.front(), "preloader0000");
        EXPECT_EQ(frames.back(), "preloader0011");
        EXPECT_EQ(sizes.size(), 1u) << "frames of one size";
    }
}

TEST_F(BakeOurContent, DefaultWidgetFontIsRegisteredUnderItsPageName) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_file((out() / "assets/2x/fonts/dom-casual-std_0.fnt").c_str()));
    EXPECT_STREQ(document.child("font").child("pages").child("page").attribute("file").as_string(),
                 "dom-casual-std_0.png");
    std::set<unsigned> ids;
    for (const auto& c : document.child("font").child("chars").children("char"))
        ids.insert(c.attribute("id").as_uint());
    // The sample is plain ASCII, where a char's value equals the character id in the font file. A
    // character beyond ASCII could be negative as a char and would turn into a huge unsigned
    // number. The space at the end is part of the sample.
    for (char c : std::string("0123456789,.-+/:abcxyzABCXYZ!? ")) EXPECT_TRUE(ids.count(unsigned(c))) << c;
}

}  // namespace
