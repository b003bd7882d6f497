// The library document's records: defaults, required fields, texture groups, atlas scales, labels and
// the checks made before anything is built from a document.
#include <gtest/gtest.h>

#include "FlumpTestSupport.hpp"
#include "toolkit/flump/Files.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flumptest {
namespace {

using flump::AtlasMold;
using flump::FlumpError;
using flump::KeyframeMold;
using flump::LayerMold;
using flump::LibraryMold;
using flump::MovieMold;

// Catches std::exception rather than FlumpError, so other kinds of error come back as text too. A
// call that throws nothing gives a text that matches no expected message.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(FlumpMold, KeyframeWithOnlyIndexAndDurationTakesEveryDefault) {
    const KeyframeMold k = KeyframeMold::fromJSON({{"index", 3}, {"duration", 2}});
    EXPECT_EQ(k.index, 3);
    EXPECT_EQ(k.duration, 2);
    EXPECT_FALSE(k.ref);
    EXPECT_FALSE(k.label);
    EXPECT_EQ(k.x, 0);
    EXPECT_EQ(k.y, 0);
    EXPECT_EQ(k.scaleX, 1);
    EXPECT_EQ(k.scaleY, 1);
    EXPECT_EQ(k.skewX, 0);
    EXPECT_EQ(k.skewY, 0);
    EXPECT_EQ(k.pivotX, 0);
    EXPECT_EQ(k.pivotY, 0);
    EXPECT_EQ(k.alpha, 1);
    EXPECT_EQ(k.ease, 0);
    EXPECT_TRUE(k.visible);
    EXPECT_TRUE(k.tweened);
}

TEST(FlumpMold, KeyframeReadsEveryKey) {
    const KeyframeMold k = KeyframeMold::fromJSON({{"index", 0},
                                                   {"duration", 4},
                                                   {"ref", "a"},
                                                   {"loc", {1, 2}},
                                                   {"scale", {3, 4}},
                                                   {"skew", {0.5, 0.25}},
                                                   {"pivot", {5, 6}},
                                                   {"alpha", 0.5},
                                                   {"visible", false},
                                                   {"ease", -1},
                                                   {"tweened", false},
                                                   {"label", "go"}});
    EXPECT_EQ(*k.ref, "a");
    EXPECT_EQ(*k.label, "go");
    EXPECT_EQ(k.x + k.y, 3);
    // The two values are folded into one number that keeps their order: 3 * 10 + 4 is 34, while
    // swapped values would give 43.
    EXPECT_EQ(k.scaleX * 10 + k.scaleY, 34);
    EXPECT_EQ(k.skewX, 0.5);
    EXPECT_EQ(k.skewY, 0.25);
    EXPECT_EQ(k.pivotX * 10 + k.pivotY, 56);
    EXPECT_EQ(k.alpha, 0.5);
    EXPECT_FALSE(k.visible);
    EXPECT_FALSE(k.tweened);
    EXPECT_EQ(k.ease, -1);
}

TEST(FlumpMold, MissingRequiredFieldsNameTheFieldAndTheObject) {
    struct Row {
        std::function<void()> read;
        std::string message;
    };
    const std::vector<Row> rows = {
        {[] {
             KeyframeMold::fromJSON({{"duration", 1}});
         },
         R"(Required field 'index' not present in {"duration":1})"},
        {[] {
             KeyframeMold::fromJSON({{"index", 0}});
         },
         R"(Required field 'duration' not present in {"index":0})"},
        {[] {
             LayerMold::fromJSON({{"keyframes", json::array()}});
         },
         R"(Required field 'name' not present in {"keyframes":[]})"},
        {[] {
             MovieMold::fromJSON({{"id", "m"}});
         },
         R"(Required field 'layers' not present in {"id":"m"})"},
        {[] {
             AtlasMold::fromJSON({{"file", "a.png"}});
         },
         R"(Required field 'textures' not present in {"file":"a.png"})"},
        {[] {
             LibraryMold::fromJSON({{"frameRate", 24}, {"movies", json::array()}, {"textureGroups", json::array()}});
         },
         R"(Required field 'md5' not present in {"frameRate":24,"movies":[],"textureGroups":[]})"},
    };
    for (const Row& row : rows) EXPECT_EQ(errorOf(row.read), row.message);
}

TEST(FlumpMold, NullCountsAsPresentAndANullArrayReadsAsEmpty) {
    // The key is there, so the required check passes, and its null value then reads as no
    // keyframes, which makes 0 frames.
    const LayerMold l = LayerMold::fromJSON({{"name", "a"}, {"keyframes", nullptr}});
    EXPECT_TRUE(l.keyframes.empty());
    EXPECT_EQ(l.frames(), 0);
}

TEST(FlumpMold, WrongTypesFailWithAClearMessage) {
    EXPECT_EQ(errorOf([] {
                  KeyframeMold::fromJSON({{"index", "zero"}, {"duration", 1}});
              }).rfind("Field 'index' must be", 0),
              0u);
    EXPECT_EQ(errorOf([] {
                  KeyframeMold::fromJSON({{"index", 0}, {"duration", 1}, {"loc", {1}}});
              }).rfind("Field 'loc' must be an array of 2 numbers", 0),
              0u);
    EXPECT_EQ(errorOf([] {
                  // An index must be whole, while a duration may have a fraction: the frame count
                  // test below reads a duration of 2.5.
                  KeyframeMold::fromJSON({{"index", 1.5}, {"duration", 1}});
              }).rfind("Field 'index' must be a whole number", 0),
              0u);
}

TEST(FlumpMold, AnyFlipbookKeyMakesAFlipbookLayer) {
    // The presence of the key decides, not its value, so even false and null turn the layer into a
    // flipbook.
    for (const json& value : {json(true), json(false), json(nullptr), json(0)}) {
        EXPECT_TRUE(LayerMold::fromJSON({{"name", "a"}, {"keyframes", json::array()}, {"flipbook", value}}).flipbook);
    }
    EXPECT_FALSE(LayerMold::fromJSON({{"name", "a"}, {"keyframes", json::array()}}).flipbook);
}

TEST(FlumpMold, TextureFormatDefaultsToPng) {
    json base = {{"frameRate", 24}, {"md5", ""}, {"movies", json::array()}, {"textureGroups", json::array()}};
    EXPECT_EQ(LibraryMold::fromJSON(base).textureFormat, "png");
    // Null and an empty text count as not given. Each value goes into a copy, so base itself stays
    // without the key.
    for (const json& value : {json(nullptr), json("")}) {
        json doc = base;
        doc["textureFormat"] = value;
        EXPECT_EQ(LibraryMold::fromJSON(doc).textureFormat, "png");
    }
    base["textureFormat"] = "atf";
    EXPECT_EQ(LibraryMold::fromJSON(base).textureFormat, "atf");
}

TEST(FlumpMold, TextureGroupSelection) {
    struct Row {
        std::vector<int> groups;
        int scale;
        int chosen;
    };
    // The rows expect the largest scale that is not above the request, or the smallest group when
    // all are above it. Groups 4 and 2 at scale 3 give 2, since 4 is too large; groups 2 and 4 at
    // scale 1 give 2 as well. The order of the list makes no difference.
    const std::vector<Row> rows = {
        {{1, 2}, 1, 1}, {{1, 2}, 2, 2}, {{1, 2}, 3, 2}, {{2, 4}, 1, 2}, {{4, 2}, 3, 2}, {{4, 1, 2}, 5, 4}, {{1}, 2, 1},
    };
    for (const Row& row : rows) {
        LibraryMold lib;
        for (int s : row.groups) lib.textureGroups.push_back({s, {}});
        const auto* group = lib.bestTextureGroupForScaleFactor(row.scale);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->scaleFactor, row.chosen) << "scale " << row.scale;
    }
    // Without groups the answer is null, so a caller has to test it before use.
    LibraryMold none;
    EXPECT_EQ(none.bestTextureGroupForScaleFactor(1), nullptr);
}

TEST(FlumpMold, ExtractScaleFactor) {
    const std::vector<std::pair<std::string, int>> rows = {
        {"atlas0.png", 1},   {"atlas0@2x.png", 2},    {"some/folder/atlas0@2x", 2},
        {"a/b@3x.png", 3},   {"atlas@x.png", 1},      {"atlas2x.png", 1},
        {"@2x.png", 2},      {"atlas@2x.png.bak", 1}, {"atlas@16x.atf", 16},
        {"atlas@2y.png", 1},
    };
    for (const auto& [name, scale] : rows) EXPECT_EQ(AtlasMold::extractScaleFactor(name), scale) << name;
}

TEST(FlumpMold, FileNameHelpers) {
    using flump::Files;
    EXPECT_EQ(Files::stripPath("a/b/c.png"), "c.png");
    EXPECT_EQ(Files::stripPath("c.png"), "c.png");
    EXPECT_EQ(Files::stripDotSuffix("a.b.png"), "a.b");
    EXPECT_EQ(Files::stripPathAndDotSuffix("x.y/atlas0.png"), "atlas0");
    // The suffix is put in lower case and cut at the question mark. In the next line nothing
    // stands between the dot and the question mark, so there is no cut and the result is ?x.
    EXPECT_EQ(Files::getDotSuffix("A.PNG?v=2"), "png");
    EXPECT_EQ(Files::getDotSuffix("a.?x"), "?x");
    EXPECT_EQ(Files::getDotSuffix("noext"), "");
}

MovieMold moldOf(json m) {
    MovieMold mold = MovieMold::fromJSON(m);
    mold.fillLabels();
    return mold;
}

TEST(FlumpMold, LabelsForNoneOneAndManyFrames) {
    EXPECT_TRUE(moldOf(movie("empty", json::array())).labels->empty());
    // With a single frame, frame 0 is first and last at once and carries both built-in labels.
    const MovieMold one = moldOf(movie("one", {layer("a", {key(0, 1)})}));
    ASSERT_EQ(one.labels->size(), 1u);
    EXPECT_EQ(*(*one.labels)[0], (std::vector<std::string>{flump::Movie::FIRST_FRAME, flump::Movie::LAST_FRAME}));

    const MovieMold many =
        moldOf(movie("many", {layer("a", {key(0, 2, {{"label", "x"}}), key(2, 3, {{"label", "y"}})}),
                              layer("b", {key(0, 4, {{"label", "z"}}), key(4, 1, {{"label", "w"}})})}));
    // The movie is 5 frames long: 2 + 3 in one layer, 4 + 1 in the other. The built-in label comes
    // first in a frame's list, then the labels in layer order, so frame 0 gives x before z. A
    // frame without labels holds an empty entry and not an empty list, so it has to be tested
    // before use.
    ASSERT_EQ(many.labels->size(), 5u);
    EXPECT_EQ(*(*many.labels)[0], (std::vector<std::string>{flump::Movie::FIRST_FRAME, "x", "z"}));
    EXPECT_FALSE((*many.labels)[1]);
    EXPECT_EQ(*(*many.labels)[2], (std::vector<std::string>{"y"}));
    EXPECT_EQ(*(*many.labels)[4], (std::vector<std::string>{flump::Movie::LAST_FRAME, "w"}));
}

TEST(FlumpMold, FillLabelsAgainGivesTheSameListsAndLeavesOldOnesWhole) {
    MovieMold m = moldOf(movie("m", {layer("a", {key(0, 2, {{"label", "x"}}), key(2, 1)})}));
    // fillLabels() puts a new object in place and does not write into the old one, so whoever
    // still holds the earlier labels sees them unchanged. The first check compares the holders,
    // the second what they contain.
    const auto before = m.labels;
    m.fillLabels();
    EXPECT_NE(before, m.labels);
    EXPECT_EQ(*before, *m.labels);
}

TEST(FlumpMold, DerivedFrameCounts) {
    // The last keyframe ends at 2 + 2.5 = 4.5, of which the 4 whole frames count.
    EXPECT_EQ(LayerMold::fromJSON(layer("a", {key(0, 2), key(2, 2.5)})).frames(), 4);
    const MovieMold m = MovieMold::fromJSON(movie("m", {layer("a", {key(0, 3)}), layer("b", {key(0, 7)})}));
    EXPECT_EQ(m.frames(), 7);
    EXPECT_FALSE(m.flipbook());
    // A movie is as long as its longest layer, 7 frames above. Once the first layer is a flipbook,
    // that layer alone sets the length, so the answer drops to 3.
    json flip = movie("f", {layer("a", {key(0, 3)}), layer("b", {key(0, 7)})});
    flip["layers"][0]["flipbook"] = true;
    const MovieMold f = MovieMold::fromJSON(flip);
    EXPECT_TRUE(f.flipbook());
    EXPECT_EQ(f.frames(), 3);
}

TEST(FlumpMold, DocumentsThatPlaybackCouldNotSurviveAreRefused) {
    auto withMovies = [](json movies) { return document(std::move(movies)); };
    struct Row {
        json doc;
        std::string starts;
    };
    // The cycle goes over two movies, a to b to a, so comparing a movie with its own direct
    // children would miss it.
    json selfNested = withMovies(
        {movie("a", {layer("l", {key(0, 2, {{"ref", "b"}})})}), movie("b", {layer("l", {key(0, 2, {{"ref", "a"}})})})});
    json badRate = withMovies(json::array());
    badRate["frameRate"] = 0;
    // A keyframe has to begin where the one before it ends, and the first at 0. After a keyframe
    // that ends at 2, a start at 3 leaves a gap and a start at 1 overlaps. A duration of 1.5 puts
    // the next start at 1.5, which the whole index 1 cannot meet.
    const std::vector<Row> rows = {
        {withMovies({movie("m", {layer("l", {key(1, 2)})})}),
         "Keyframe at 1 of layer 'l' of movie 'm' should begin at frame 0"},
        {withMovies({movie("m", {layer("l", {key(0, 2), key(3, 1)})})}),
         "Keyframe at 3 of layer 'l' of movie 'm' should begin at frame 2"},
        {withMovies({movie("m", {layer("l", {key(0, 2), key(1, 2)})})}),
         "Keyframe at 1 of layer 'l' of movie 'm' should begin at frame 2"},
        {withMovies({movie("m", {layer("l", {key(0, 0)})})}),
         "Keyframe at 0 of layer 'l' of movie 'm' must last at least one frame"},
        {withMovies({movie("m", {layer("l", {key(0, 1.5), key(1, 1)})})}),
         "Keyframe at 1 of layer 'l' of movie 'm' should begin"},
        {withMovies({movie("m", {layer("l", {key(0, 1e9)})})}), "layer 'l' of movie 'm' is longer than"},
        {selfNested, "Movie 'a' contains itself"},
        {badRate, "frameRate must be above 0"},
    };
    for (const Row& row : rows) {
        const std::string message = errorOf([&] { LibraryMold::fromJSON(row.doc); });
        EXPECT_EQ(message.rfind(row.starts, 0), 0u) << message;
    }
}

TEST(FlumpMold, AMovieThatWouldBuildTooManyObjectsIsRefused) {
    // Ten layers of the movie below, six levels deep: a million objects for one request.
    json movies = json::array();
    for (int level = 0; level < 6; ++level) {
        json layers = json::array();
        for (int i = 0; i < 10; ++i) {
            layers.push_back(
                layer("l" + std::to_string(i),
                      {key(0, 1, level == 5 ? json::object() : json{{"ref", "m" + std::to_string(level + 1)}})}));
        }
        movies.push_back(movie("m" + std::to_string(level), layers));
    }
    // The prefix leaves open which of the nested movies is named.
    EXPECT_EQ(errorOf([&] { LibraryMold::fromJSON(document(movies)); }).rfind("Movie 'm", 0), 0u);
}

}  // namespace
}  // namespace quorvale::flumptest
