// Runs the content baker as the build does (bake <content-dir> <out-dir>) and checks what it writes:
// determinism, atlases, built-in pictures, fonts, and the refusal of bad sources.
#include "BakeSupport.hpp"

#include <cstdio>

namespace {

using namespace bake_test;

// Splits UTF-8 text into code points. The lead byte tells how many bytes follow, and each of those
// adds six bits. For the bytes E4 B8 AD: two follow, the lead gives 4, then (4 << 6) | 0x38 =
// 0x138, then (0x138 << 6) | 0x2D = 0x4E2D. The input is taken to be valid UTF-8; malformed bytes
// are not reported.
std::vector<char32_t> codePoints(const std::string& utf8) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < utf8.size();) {
        // char may be signed, and then bytes from 0x80 up would be negative and pass the test for
        // plain ASCII below.
        const auto lead = std::uint8_t(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload bits of the lead byte: 0x1F when one byte follows, 0x0F for
        // two, 0x07 for three.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // The check against the size keeps a sequence cut off at the end of the text from being
        // read past it.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k) c = (c << 6) | (std::uint8_t(utf8[i + k]) & 0x3F);
        result.push_back(c);
        i += 1 + extra;
    }
    return result;
}

TEST_F(BakeOurContent, TwoBakesGiveTheSameFilesByteForByte) {
    // The second bake goes to a folder of its own and is compared with the suite's shared output,
    // which may come from another process, so nothing tied to a folder, process or time may get
    // into the files.
    TempFolder again;
    const BakeResult second = bake(kContent, again.path() / "out");
    ASSERT_EQ(second.status, 0) << second.errors;
    const auto a = allFiles(out());
    const auto b = allFiles(again.path() / "out");
    // Two empty outputs would otherwise count as equal.
    ASSERT_FALSE(a.empty());
    std::vector<std::string> namesA, namesB;
    for (const auto& entry : a) namesA.push_back(entry.first);
    for (const auto& entry : b) namesB.push_back(entry.first);
    // Comparing the names first gives a readable failure, and it guarantees that b.at(name) below
    // finds its entry.
    ASSERT_EQ(namesA, namesB);
    // Compared as a bool, so that a difference does not print whole pictures and sounds into the
    // test log.
    for (const auto& [name, bytes] : a) EXPECT_TRUE(bytes == b.at(name)) << name << " differs between two bakes";
    // The suite's setup takes this marker as the sign that a shared bake was finished.
    EXPECT_TRUE(a.count(".baked"));
    // Every kind of output takes part: pictures, atlases, fonts, compressed and plain configuration,
    // effects with noise and music loops.
    for (const char* path :
         {"assets/2x/panels/common/preloader.png", "assets/1x/panels/common/preloader.xml",
          "assets/2x/fonts/dom-casual-std_0.fnt", "assets/2x/fonts/result_score.fnt", "assets/config/settings.xml",
          "assets/config/sounds.xml", "assets/sounds/gestureMoveSwipe1.wav", "assets/sounds/LevelSelectMusic.wav"}) {
        EXPECT_TRUE(a.count(path)) << path;
    }
}

// Walks the 1x tree, picks out the XML files that describe an atlas and checks each one together
// with the file at the same relative path under 2x.
TEST_F(BakeOurContent, EveryAtlasMatchesItsPageAndThe2xAtlasDoublesThe1x) {
    int atlases = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out() / "assets/1x")) {
        if (entry.path().extension() != ".xml") continue;
        pugi::xml_document probe;
        // The load result is not needed: whatever has no TextureAtlas root, readable or not, is
        // skipped on the next line.
        probe.load_file(entry.path().c_str());
        if (!probe.child("TextureAtlas")) continue;
        ++atlases;
        const fs::path relative = entry.path().lexically_relative(out() / "assets/1x");
        const fs::path twin = out() / "assets/2x" / relative;
        SCOPED_TRACE(relative.string());
        const auto small = checkAtlas(entry.path());
        const auto large = checkAtlas(twin);
        // Equal counts, together with every 1x name being found at 2x, mean that both atlases hold
        // the same set of names.
        ASSERT_EQ(small.size(), large.size());
        for (const auto& [name, r] : small) {
            ASSERT_TRUE(large.count(name)) << name << " missing at 2x";
            const Rect& d = large.at(name);
            // Positions double as well as sizes: a region at (3, 5) of 10 by 4 must be at (6, 10)
            // with 20 by 8. The 2x page therefore has the same layout as the 1x page, not a
            // packing of its own.
            EXPECT_TRUE(d.x == 2 * r.x && d.y == 2 * r.y && d.width == 2 * r.width && d.height == 2 * r.height) << name;
        }
        const fs::path page = relative.parent_path() / (relative.stem().string() + ".png");
        const Size smallPage = pngSize(readFile(out() / "assets/1x" / page));
        const Size largePage = pngSize(readFile(out() / "assets/2x" / page));
        EXPECT_EQ(largePage.width, 2 * smallPage.width);
        EXPECT_EQ(largePage.height, 2 * smallPage.height);
        // The limit applies to the larger scale, so a 1x page can be at most 2048 on a side.
        EXPECT_LE(largePage.width, 4096);
        EXPECT_LE(largePage.height, 4096);
    }
    // Without this the test would pass when the walk finds no atlas at all.
    EXPECT_GE(atlases, 1);
}

TEST_F(BakeOurContent, DemoAtlasHoldsEverySourceAtItsViewBoxSize) {
    const fs::path source = kContent / "art/demo";
    std::map<std::string, Size> expected;
    for (const auto& entry : fs::recursive_directory_iterator(source)) {
        if (entry.path().extension() != ".svg") continue;
        const fs::path relative = entry.path().lexically_relative(source);
        // A region is named by its path below the source folder without the extension, so
        // demoDigits/0000.svg becomes "demoDigits/0000". generic_string keeps the separator a
        // forward slash.
        expected[(relative.parent_path() / relative.stem()).generic_string()] = viewBoxSize(entry.path());
    }
    // A few names that must be there, so that an emptied or moved source folder cannot make the
    // comparison trivially true.
    for (const char* name :
         {"demo_gem", "demo_coin", "demo_star", "demo_spin0000", "demo_spin0003", "demoDigits/0000"}) {
        EXPECT_TRUE(expected.count(name)) << name << " has no source";
    }
    for (int scale : {1, 2}) {
        const fs::path xml = out() / ("assets/" + std::to_string(scale) + "x/demo/demo_atlas.xml");
        // The same number of regions here and every expected name found below leave no room for an
        // extra region.
        ASSERT_EQ(checkAtlas(xml).size(), expected.size()) << "scale " << scale;
        // The drawn size is compared, not the packed one: a region packed without its transparent
        // border is smaller than its viewBox, and its frame holds the full size.
        const auto drawn = drawnSizes(xml);
        for (const auto& [name, size] : expected) {
            ASSERT_TRUE(drawn.count(name)) << name;
            EXPECT_EQ(drawn.at(name).width, scale * size.width) << name;
            EXPECT_EQ(drawn.at(name).height, scale * size.height) << name;
        }
        // Regions of an atlas are never loose pictures as well.
        EXPECT_FALSE(fs::exists(out() / ("assets/" + std::to_string(scale) + "x/demo/demo_gem.png")));
    }
}

// These pictures go to app/ beside the assets tree, in one size that is twice the viewBox, and
// must not turn up in either scale folder.
TEST_F(BakeOurContent, LoadingScreenPicturesAreBuiltInAt2xOnly) {
    for (const char* name : {"loading_screen", "loading_screen_bar"}) {
        const Size box = viewBoxSize(kContent / "art/app" / (std::string(name) + ".svg"));
        const Size baked = pngSize(readFile(out() / "app" / (std::string(name) + ".png")));
        EXPECT_EQ(baked.width, 2 * box.width) << name;
        EXPECT_EQ(baked.height, 2 * box.height) << name;
        EXPECT_FALSE(fs::exists(out() / "assets/1x/app")) << name;
        EXPECT_FALSE(fs::exists(out() / "assets/2x/app")) << name;
    }
    EXPECT_EQ(pngSize(readFile(out() / "app/loading_screen.png")), (Size{1280, 720}));
    // The background is opaque everywhere, as the JPEG it stands for would be.
    const Pixels background(out() / "app/loading_screen.png");
    // at() does no bounds check, so a picture that failed to load has to stop the test before the
    // loop.
    ASSERT_TRUE(background.loaded());
    // Samples a grid instead of every pixel: 20 rows by 32 columns, 640 of the 921,600 pixels. The
    // uneven steps keep the samples from lining up with a regular pattern in the picture.
    for (int y = 0; y < background.height(); y += 37) {
        for (int x = 0; x < background.width(); x += 41) ASSERT_EQ(background.at(x, y)[3], 255) << x << "," << y;
    }
}

// For each font settings file, compares the characters asked for with those listed in the baked
// .fnt file, then checks the listed rectangles against the page picture.
TEST_F(BakeOurContent, EveryFontListsEachRequestedCharacterOnItsPage) {
    int fonts = 0;
    for (const auto& entry : fs::directory_iterator(kContent / "fonts")) {
        if (entry.path().extension() != ".json") continue;
        ++fonts;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto settings = nlohmann::json::parse(readFile(entry.path()));
        std::set<char32_t> requested;
        // A set, so a character written twice in the settings is expected once in the font.
        for (char32_t c : codePoints(settings["chars"].get<std::string>())) requested.insert(c);

        pugi::xml_document document;
        ASSERT_TRUE(document.load_file((out() / "assets/2x/fonts" / (name + ".fnt")).c_str()));
        const auto font = document.child("font");
        const std::string pageFile = font.child("pages").child("page").attribute("file").as_string();
        EXPECT_EQ(pageFile, name + ".png") << "the game names the font after its page picture";
        const fs::path page = out() / "assets/2x/fonts" / pageFile;
        const Size pageSize = pngSize(readFile(page));
        const auto common = font.child("common");
        // The description must state the real size of its picture, because glyph positions are
        // turned into texture coordinates with it.
        EXPECT_EQ(common.attribute("scaleW").as_int(), pageSize.width);
        EXPECT_EQ(common.attribute("scaleH").as_int(), pageSize.height);
        EXPECT_EQ(common.attribute("pages").as_int(), 1);
        EXPECT_GT(common.attribute("lineHeight").as_int(), 0);
        EXPECT_GT(common.attribute("base").as_int(), 0);
        const Pixels pixels(page);
        ASSERT_TRUE(pixels.loaded());

        std::set<char32_t> listed;
        int elements = 0;
        for (const auto& c : font.child("chars").children("char")) {
            ++elements;
            const char32_t id = c.attribute("id").as_uint();
            // insert reports false in second when the id was already there, which is how a
            // duplicate shows up.
            EXPECT_TRUE(listed.insert(id).second) << "char " << unsigned(id) << " listed twice";
            const Rect r = rectOf(c);
            // Zero width and height are allowed at this point because a space has nothing to draw;
            // the stricter check for the other characters follows.
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.width >= 0 && r.height >= 0 && r.x + r.width <= pageSize.width &&
                        r.y + r.height <= pageSize.height)
                << "char " << unsigned(id) << " outside the page";
            // This holds for the space too: with no advance it would not separate words.
            EXPECT_GT(c.attribute("xadvance").as_int(), 0) << "char " << unsigned(id);
            if (id != U' ') {
                // Stops here because anyVisible on an empty rectangle would only report a blank
                // picture and hide the real cause.
                ASSERT_TRUE(r.width > 0 && r.height > 0) << "char " << unsigned(id) << " has no picture";
                EXPECT_TRUE(pixels.anyVisible(r.x, r.y, r.width, r.height)) << "char " << unsigned(id) << " is blank";
            }
        }
        // Set equality works both ways: no requested character is missing and none was added
        // unasked.
        EXPECT_EQ(listed, requested);
        // Compared with the number of elements rather than the size of the set, since the
        // attribute counts what is written in the file.
        EXPECT_EQ(font.child("chars").attribute("count").as_int(), elements);
        // A font without kerning passes as well: a missing node or attribute reads as 0, and the
        // distance over no children is 0.
        EXPECT_EQ(font.child("kernings").attribute("count").as_int(),
                  int(std::distance(font.child("kernings").children("kerning").begin(),
                                    font.child("kernings").children("kerning").end())));
    }
    EXPECT_GE(fonts, 1);
    EXPECT_TRUE(fs::exists(out() / "assets/2x/fonts/demo_font.fnt"));
}

// Half- and quarter-transparent fills must come back with their full colour at both scales, the
// transparency held in alpha alone.
TEST_F(BakeMadeUpContent, PicturesKeepStraightAlpha) {
    // cairo keeps premultiplied pixels: half-transparent red would read (128, 0, 0, 128) if written as is.
    put("art/things/half.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#ff0000" fill-opacity="0.5"/>)"));
    put("art/things/quarter.svg", svg(4, 4, R"(<rect width="4" height="4" fill="#3366cc" fill-opacity="0.25"/>)"));
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    struct Case {
        const char* file;
        int r, g, b, a;
    };
    // The expected alphas are the opacities times 255, rounded: 0.5 gives 127.5 and so 128, 0.25
    // gives 63.75 and so 64.
    for (const Case& c : {Case{"half", 255, 0, 0, 128}, Case{"quarter", 0x33, 0x66, 0xcc, 64}}) {
        for (int scale : {1, 2}) {
            const Pixels pixels(out() / ("assets/" + std::to_string(scale) + "x/things/" + c.file + ".png"));
            ASSERT_TRUE(pixels.loaded()) << c.file;
            EXPECT_EQ(pixels.width(), 4 * scale);
            // A pixel near the middle, (1, 1) of 4 by 4 at 1x and (3, 3) of 8 by 8 at 2x, so that
            // edge smoothing plays no part.
            const std::uint8_t* p = pixels.at(2 * scale - 1, 2 * scale - 1);
            // The tolerance covers the rounding on the way through premultiplied values. At alpha
            // 64 the 0x33 (51) is kept as 13, which comes back as about 52, and one step there is
            // worth about 4 in the result.
            EXPECT_NEAR(p[0], c.r, 3) << c.file;
            EXPECT_NEAR(p[1], c.g, 3) << c.file;
            EXPECT_NEAR(p[2], c.b, 3) << c.file;
            // Alpha is not divided back, so it gets a tighter tolerance than the colours.
            EXPECT_NEAR(p[3], c.a, 1) << c.file;
        }
    }
}

TEST_F(BakeMadeUpContent, AtlasSubFoldersBecomeSlashedRegionNamesInTheChosenFolder) {
    // "atlas" gives the name of the description and its page, and "folder" their place below each
    // scale folder, in place of the source folder's own path.
    put("art/shop/atlas.json", R"({"atlas": "shop-panel", "folder": "panels/store"})");
    put("art/shop/coin.svg", kSquare);
    put("art/shop/discountFont/0000.svg", svg(5, 7, R"(<rect width="5" height="7" fill="#ffd23f"/>)"));
    put("art/shop/discountFont/0001.svg", svg(5, 7, R"(<rect width="5" height="7" fill="#ffd23f"/>)"));
    put("art/panels/common/panel_background.svg", kSquare);
    put("config/gameConfig.xml", "<gameConfig a=\"1\"/>\n");
    // The carriage return and the missing final newline are there on purpose: plain configuration
    // has to arrive byte for byte, with no line endings changed.
    put("config/floor/floor1.xml", "<floor id=\"1\">\r\n</floor>");
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;

    const auto regions = checkAtlas(out() / "assets/2x/panels/store/shop-panel.xml");
    std::set<std::string> names;
    for (const auto& entry : regions) names.insert(entry.first);
    EXPECT_EQ(names, (std::set<std::string>{"coin", "discountFont/0000", "discountFont/0001"}));
    // The digits are 5 by 7 and filled to the edge, so nothing is trimmed and the 2x region is
    // exactly 10 by 14.
    EXPECT_EQ(regions.at("discountFont/0001").width, 10);
    EXPECT_EQ(regions.at("discountFont/0001").height, 14);
    EXPECT_FALSE(fs::exists(out() / "assets/1x/shop"));
    // This picture's folder has no atlas.json, so it is written as a loose file at both scales
    // under its own path.
    EXPECT_EQ(pngSize(readFile(out() / "assets/1x/panels/common/panel_background.png")), (Size{8, 6}));
    EXPECT_EQ(pngSize(readFile(out() / "assets/2x/panels/common/panel_background.png")), (Size{16, 12}));
    EXPECT_EQ(readFile(out() / "assets/config/gameConfig.xml"), readFile(content() / "config/gameConfig.xml"));
    EXPECT_EQ(readFile(out() / "assets/config/floor/floor1.xml"), readFile(content() / "config/floor/floor1.xml"));
    // Searches the whole output, because a loose copy could land under the source path as well as
    // under the chosen folder.
    for (const auto& [path, bytes] : allFiles(out())) {
        EXPECT_NE(fs::path(path).filename(), "0000.png") << "an atlas region was also written as a loose picture";
    }
}

// A picture with a transparent border is packed without it, a pixel of it kept at 1x; its frame puts it
// back where it was. A picture without one is packed whole, with no frame.
TEST_F(BakeMadeUpContent, AtlasRegionsArePackedWithoutTheirTransparentBorder) {
    put("art/things/atlas.json", R"({"atlas": "things"})");
    // Paint covers x 10 to 14 and y 3 to 7. One pixel kept on each side gives the box at (9, 2)
    // with size 6 by 6 that the table below expects.
    put("art/things/dot.svg", svg(20, 10, R"(<rect x="10" y="3" width="4" height="4" fill="#ff0000"/>)"));
    // Painted on the left half over the full height, so just the right side is trimmed: three
    // painted columns and one kept make 4. On the other sides the paint reaches the picture's edge
    // and there is no border to keep.
    put("art/things/edge.svg", svg(6, 6, R"(<rect width="3" height="6" fill="#00ff00"/>)"));
    put("art/things/full.svg", kSquare);
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    // All numbers are in 1x pixels and are multiplied by the scale when compared.
    struct Case {
        const char* name;
        Rect trimmed;  // at 1x, in the picture
        Size whole;
    };
    for (int s : {1, 2}) {
        SCOPED_TRACE(testing::Message() << s << "x");
        const fs::path xml = out() / ("assets/" + std::to_string(s) + "x/things/things.xml");
        checkAtlas(xml);
        const Pixels page(out() / ("assets/" + std::to_string(s) + "x/things/things.png"));
        ASSERT_TRUE(page.loaded());
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str()));
        for (const Case& c : {Case{"dot", {9, 2, 6, 6}, {20, 10}}, Case{"edge", {0, 0, 4, 6}, {6, 6}},
                              Case{"full", {0, 0, 8, 6}, {8, 6}}}) {
            SCOPED_TRACE(c.name);
            const auto node = document.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", c.name);
            // An element that was not found tests as false; stopping here names the cause instead
            // of a row of wrong sizes.
            ASSERT_TRUE(node);
            const Rect r = rectOf(node);
            EXPECT_EQ(r.width, c.trimmed.width * s);
            EXPECT_EQ(r.height, c.trimmed.height * s);
            // The frame brings back the full size of a trimmed picture; for an untrimmed one the
            // region's own size is used.
            EXPECT_EQ(drawnSizeOf(node), (Size{c.whole.width * s, c.whole.height * s}));
            const bool whole = c.trimmed.width == c.whole.width && c.trimmed.height == c.whole.height;
            // The mere presence of the attribute is tested, since "edge" has a frame whose frameX
            // is 0.
            EXPECT_EQ(bool(node.attribute("frameX")), !whole);
            // Frame offsets are negative: they say how far the full picture starts before the
            // packed part. "dot" at 2x has frameX -18 and frameY -4. For "full" the attribute is
            // absent and reads as 0, which matches as well.
            EXPECT_EQ(node.attribute("frameX").as_int(), -c.trimmed.x * s);
            EXPECT_EQ(node.attribute("frameY").as_int(), -c.trimmed.y * s);
            // The picture's first painted pixel lands where the frame says it was.
            const std::uint8_t* first = page.at(r.x + (c.trimmed.width == c.whole.width ? 0 : s),
                                                r.y + (c.trimmed.height == c.whole.height ? 0 : s));
            // The sample skips the kept border along each trimmed axis: (s, s) into the region for
            // "dot", (s, 0) for "edge", (0, 0) for "full". Each of these points lies inside solid
            // paint.
            EXPECT_EQ(first[3], 255);
        }
    }
}

// A region is marked opaque only when every one of its pixels is, and only where the padding leaves room
// for its ring of repeated edge pixels (2x): the ring repeats the nearest edge pixel, corners included,
// and the ring of every other region stays empty, so no neighbour's filtering reads a repeated pixel.
TEST_F(BakeMadeUpContent, WhollyOpaqueRegionsAreMarkedAndTheirEdgesExtrudedAt2x) {
    put("art/walls/atlas.json", R"({"atlas": "walls"})");
    // Red on the left half, blue on the right: the ring must repeat the nearest edge, not any edge.
    put("art/walls/brick.svg",
        svg(6, 4, R"(<rect width="3" height="4" fill="#ff0000"/><rect x="3" width="3" height="4" fill="#0000ff"/>)"));
    // The middle of every edge is solid and only the corners are see-through, so looking at edge
    // midpoints would not be enough.
    put("art/walls/rounded.svg", svg(6, 4, R"(<rect width="6" height="4" rx="2" fill="#00ff00"/>)"));
    // 0.99 of 255 is about 252, so no pixel is fully opaque, although the picture looks solid.
    put("art/walls/faint.svg", svg(6, 4, R"(<rect width="6" height="4" fill="#00ff00" fill-opacity="0.99"/>)"));
    // The even-odd rule cuts a one-pixel hole at (2, 1), away from all edges: a check of the
    // border alone would take this picture for opaque.
    put("art/walls/holed.svg", svg(6, 4, R"(<path d="M0,0H6V4H0Z M2,1V2H3V1Z" fill-rule="evenodd" fill="#00ff00"/>)"));
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;

    struct Case {
        const char* name;
        bool opaque;
    };
    const Case cases[] = {{"brick", true}, {"rounded", false}, {"faint", false}, {"holed", false}};
    // Counts the ring pixels that were really compared, across both scales.
    int ringPixels = 0;
    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const fs::path xml = out() / ("assets/" + std::to_string(scale) + "x/walls/walls.xml");
        checkAtlas(xml);
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str()));
        const Pixels page(xml.parent_path() / "walls.png");
        ASSERT_TRUE(page.loaded());
        for (const Case& c : cases) {
            const auto node = document.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", c.name);
            ASSERT_TRUE(node) << c.name;
            const bool marked = node.attribute("opaque").as_bool();
            // At 1x even the brick must stay unmarked. A missing attribute reads as false, so
            // unmarked regions may simply leave it out.
            EXPECT_EQ(marked, c.opaque && scale == 2) << c.name;
            const Rect r = rectOf(node);
            // The ring of pixels around the region (where it lies on the page): what filtering at the
            // region's edges reads.
            for (int y = r.y - 1; y <= r.y + r.height; ++y) {
                for (int x = r.x - 1; x <= r.x + r.width; ++x) {
                    // A region at the page's border has part of its ring off the page, where there
                    // is nothing to read.
                    if (x < 0 || y < 0 || x >= page.width() || y >= page.height()) continue;
                    const bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                    if (inside) continue;
                    const std::uint8_t* p = page.at(x, y);
                    // Covers the three pictures that are not opaque and, at 1x, the brick too.
                    if (!marked) {
                        EXPECT_EQ(p[3], 0) << c.name << " at " << x << "," << y << " is not empty";
                        continue;
                    }
                    // Clamping finds the nearest pixel of the region: one step left of it maps to
                    // its first column in the same row, and a diagonal step off a corner maps to
                    // the corner pixel.
                    const std::uint8_t* edge =
                        page.at(std::clamp(x, r.x, r.x + r.width - 1), std::clamp(y, r.y, r.y + r.height - 1));
                    // Copied into int vectors so that a failure prints four numbers rather than
                    // raw characters.
                    EXPECT_EQ(std::vector<int>(p, p + 4), std::vector<int>(edge, edge + 4))
                        << c.name << " at " << x << "," << y;
                    ++ringPixels;
                }
            }
        }
    }
    // If every ring pixel fell outside the page, the loops above would have compared nothing and
    // still passed.
    EXPECT_GT(ringPixels, 0) << "the brick's ring lies wholly off its page";
}

// A mostly transparent region lists the boxes that hold all it can show: every painted pixel and the
// ring of one pixel around it (inside the region) lies in a box, the boxes stay inside the region, and
// they leave out at least a fifth of it; a compact or opaque picture lists none.
TEST_F(BakeMadeUpContent, MostlyTransparentRegionsListTheBoxesThatHoldTheirPaint) {
    put("art/props/atlas.json", R"({"atlas": "props"})");
    // Two stalks far apart with a leaf between them at the top, as the level select's bamboo.
    put("art/props/stalks.svg", svg(30, 40,
                                    R"(<rect x="2" y="0" width="3" height="40" fill="#40a040"/>)"
                                    R"(<rect x="24" y="8" width="3" height="32" fill="#40a040"/>)"
                                    R"(<path d="M5,4 C12,0 20,2 24,9 C16,8 10,8 5,6 Z" fill="#60c050"/>)"));
    // The paint fills 18 of 20 pixels each way, so boxes around it could not leave out a fifth of
    // the region.
    put("art/props/block.svg", svg(20, 20, R"(<rect x="1" y="1" width="18" height="18" rx="3" fill="#ff0000"/>)"));
    put("art/props/brick.svg", svg(6, 4, R"(<rect width="6" height="4" fill="#ff0000"/>)"));
    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;

    for (int scale : {1, 2}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        const fs::path xml = out() / ("assets/" + std::to_string(scale) + "x/props/props.xml");
        pugi::xml_document document;
        ASSERT_TRUE(document.load_file(xml.c_str()));
        const Pixels page(xml.parent_path() / "props.png");
        ASSERT_TRUE(page.loaded());
        auto region = [&](const char* name) {
            return document.child("TextureAtlas").find_child_by_attribute("SubTexture", "name", name);
        };
        // The attribute must be absent altogether, not present and empty.
        EXPECT_FALSE(region("block").attribute("painted")) << "a compact picture";
        EXPECT_FALSE(region("brick").attribute("painted")) << "an opaque picture";

        const auto stalks = region("stalks");
        ASSERT_TRUE(stalks.attribute("painted"));
        const Rect r = rectOf(stalks);
        // The boxes are written as x,y,width,height with white space between them. They count from
        // the region's top left corner, not the page's, in pixels of the current scale.
        std::vector<Rect> boxes;
        std::istringstream list(stalks.attribute("painted").as_string());
        std::string item;
        while (list >> item) {
            Rect b{};
            // sscanf returns how many numbers it filled in, so anything below 4 means a malformed
            // item.
            ASSERT_EQ(std::sscanf(item.c_str(), "%d,%d,%d,%d", &b.x, &b.y, &b.width, &b.height), 4) << item;
            EXPECT_TRUE(b.x >= 0 && b.y >= 0 && b.width > 0 && b.height > 0 && b.x + b.width <= r.width &&
                        b.y + b.height <= r.height)
                << item << " is not inside the region";
            boxes.push_back(b);
        }
        // A single box around everything would leave out nothing of the gap between the stalks.
        // The upper bound keeps the list short.
        ASSERT_GE(boxes.size(), 2u);
        EXPECT_LE(boxes.size(), 8u);
        // The right and bottom edges are exclusive, so boxes that touch do not share a pixel.
        auto inBox = [&](int x, int y) {
            return std::any_of(boxes.begin(), boxes.end(), [&](const Rect& b) {
                return x >= b.x && x < b.x + b.width && y >= b.y && y < b.y + b.height;
            });
        };
        long covered = 0;
        // Areas are simply added up, so boxes that overlap count twice, which makes the limit
        // below stricter, never looser.
        for (const Rect& b : boxes) covered += static_cast<long>(b.width) * b.height;
        // At most four fifths, written with whole numbers to avoid rounding: in a region of 1000
        // pixels the boxes may cover 800.
        EXPECT_LE(covered * 5, static_cast<long>(r.width) * r.height * 4);
        int painted = 0;
        for (int y = 0; y < r.height; ++y) {
            for (int x = 0; x < r.width; ++x) {
                if (page.at(r.x + x, r.y + y)[3] == 0) continue;
                ++painted;
                // Looks at the pixel and its eight neighbours, since filtering at the edge of the
                // paint also reads the pixels next to it.
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int px = x + dx, py = y + dy;
                        // Neighbours beyond the region are left out, as the boxes have to stay
                        // inside it.
                        if (px < 0 || py < 0 || px >= r.width || py >= r.height) continue;
                        EXPECT_TRUE(inBox(px, py)) << px << "," << py << " by a painted pixel is in no box";
                    }
                }
            }
        }
        // A blank region would satisfy every check in the loop without testing anything.
        EXPECT_GT(painted, 0);
        // The gap between the stalks below the leaf is left out.
        EXPECT_FALSE(inBox(r.width / 2, r.height - 2 * scale));
    }
}

// Bakes twice into the same folder, with one source folder removed in between and a foreign file
// placed in the output. The second bake has to clean up its own old pictures without touching the
// foreign file.
TEST_F(BakeMadeUpContent, RebakeRemovesWhatIsNoLongerMadeAndLeavesOtherFiles) {
    put("art/things/keep.svg", kSquare);
    // The picture has a folder of its own, so removing the source leaves an output folder with
    // nothing left in it.
    put("art/gone/drop.svg", kSquare);
    ASSERT_EQ(bake(content(), out()).status, 0);
    // Confirms that the picture was made in the first place; otherwise its absence later would
    // prove nothing.
    ASSERT_TRUE(fs::exists(out() / "assets/2x/gone/drop.png"));
    writeFile(out() / "notes/mine.txt", "not the baker's");
    fs::remove_all(content() / "art/gone");

    const auto result = bake(content(), out());
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_FALSE(fs::exists(out() / "assets/1x/gone/drop.png"));
    EXPECT_FALSE(fs::exists(out() / "assets/2x/gone")) << "the emptied folder is removed";
    EXPECT_TRUE(fs::exists(out() / "assets/2x/things/keep.png"));
    EXPECT_EQ(readFile(out() / "notes/mine.txt"), "not the baker's");
}

TEST_F(BakeMadeUpContent, BadSourcesStopTheBakeAndLeaveTheOutputAsItWas) {
    // The rows about characters, size and colour name a font that exists, so that the fault under
    // test is the only one in the file. They need this font installed at this path.
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;
        // A fragment that must appear in the error output, so that a bake failing for some other
        // reason does not pass.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"svg without a viewBox",
         {{"art/things/box.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)"}},
         "viewBox"},
        {"malformed svg",
         {{"art/things/broken.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 4"}},
         "not a valid SVG"},
        {"atlas larger than 4096 at 2x",
         {{"art/big/atlas.json", R"({"atlas": "big"})"}, {"art/big/wide.svg", svg(2049, 4, "")}},
         "limit"},
        {"atlas overflowing after packing",
         {{"art/big/atlas.json", R"({"atlas": "big"})"},
          {"art/big/a.svg", svg(1500, 1500, "")},
          {"art/big/b.svg", svg(1500, 1500, "")}},
         "do not fit"},
        {"texture name used twice", {{"art/one/same.svg", kSquare}, {"art/two/same.svg", kSquare}}, "unique"},
        {"atlas name with a path",
         {{"art/up/atlas.json", R"({"atlas": "../up"})"}, {"art/up/a.svg", kSquare}},
         "\"atlas\""},
        {"atlas setting misspelt", {{"art/up/atlas.json", R"({"atlas": "up", "folders": "x"})"}}, "unknown setting"},
        {"stray file in an art folder", {{"art/things/readme.txt", "notes"}}, "only SVG"},
        {"character the font lacks",
         {{"fonts/f.json", R"({"font": ")" + dejavu + R"(", "size": 20, "chars": "A\u4e2d"})"}},
         "U+4E2D"},
        {"font setting misspelt",
         {{"fonts/f.json", R"({"font": ")" + dejavu + R"(", "size": 20, "chars": "A", "colour": "#fff"})"}},
         "unknown setting"},
        {"font file missing", {{"fonts/f.json", R"({"font": "nowhere.ttf", "size": 20, "chars": "A"})"}}, "not found"},
        {"font size out of range",
         {{"fonts/f.json", R"({"font": ")" + dejavu + R"(", "size": 0, "chars": "A"})"}},
         "\"size\""},
        {"bad colour",
         {{"fonts/f.json", R"({"font": ")" + dejavu + R"(", "size": 20, "chars": "A", "color": "white"})"}},
         "colour"},
        {"settings file not XML", {{"config/settings.xml", "<settings><file name=\"a\"></settings>"}}, "not valid XML"},
        {"range without numbers",
         {{"config/settings.xml", "<settings><file name=\"floor=one::7\"/></settings>"}},
         "prefix=first::last"},
        {"range running backwards",
         {{"config/settings.xml", "<settings><file name=\"floor=7::1\"/></settings>"}},
         "upwards"},
        {"unknown waveform",
         {{"sounds/s.json", R"({"layers": [{"wave": "organ", "pitch": 440, "duration": 0.1}]})"}},
         "\"wave\""},
        {"layer setting misspelt",
         {{"sounds/s.json", R"({"layers": [{"wave": "sine", "pitch": 440, "duration": 0.1, "atack": 0.01}]})"}},
         "unknown setting \"atack\""},
        {"release longer than the layer",
         {{"sounds/s.json", R"({"layers": [{"wave": "sine", "pitch": 440, "duration": 0.1, "release": 0.2}]})"}},
         "\"release\""},
        {"effect without layers", {{"sounds/s.json", R"({"volume": 0.5})"}}, "\"layers\""},
        {"note that is no note",
         {{"sounds/m.json", R"({"tempo": 90, "tracks": [{"wave": "sine", "notes": "A4 H4"}]})"}},
         "\"H4\""},
        {"hold with no note",
         {{"sounds/m.json", R"({"tempo": 90, "tracks": [{"wave": "sine", "notes": "- A4"}]})"}},
         "holds no note"},
        {"track not dividing the loop",
         {{"sounds/m.json",
           R"({"tempo": 90, "tracks": [{"wave": "sine", "notes": "A4 . ."}, {"wave": "sine", "notes": "A2 ."}]})"}},
         "do not divide"},
        {"stray file among the sounds", {{"sounds/notes.txt", "todo"}}, "sound recipes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New folders for each row, so that one row's bad files cannot cause the next row's
        // failure.
        TempFolder folder;
        const fs::path source = folder.path() / "content";
        const fs::path target = folder.path() / "out";
        // One good picture makes the first bake succeed and gives the output something that a
        // failed bake could damage.
        writeFile(source / "art/base/good.svg", kSquare);
        ASSERT_EQ(bake(source, target).status, 0);
        const auto before = allFiles(target);

        // Added beside the good picture, which is still valid, so the failure can come only from
        // these files.
        for (const auto& [path, bytes] : c.files) writeFile(source / path, bytes);
        const auto result = bake(source, target);
        // Exactly 1, the baker's own refusal. bake() gives -1 when the program did not exit
        // normally, so a crash does not count as a refusal.
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
        // The maps hold paths and bytes, so a file added, removed or changed shows up alike. They
        // are compared as a bool to keep file contents out of the log.
        EXPECT_TRUE(allFiles(target) == before) << "a failed bake changed the output";
    }
}

}  // namespace
