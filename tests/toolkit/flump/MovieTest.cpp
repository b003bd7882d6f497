// Movie playback: frames on the clock, play-to and loop-from, "complete", labels, tweening, flipbooks
// and nested movies.
#include <gtest/gtest.h>

#include <cmath>

#include "FlumpTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Stage.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flumptest {
namespace {

using flump::Movie;

class MovieTest : public ::testing::Test {
protected:
    // Builds a library of the given movies and creates m from it. The others are taken by value,
    // so adding m leaves the caller's list alone. A second call replaces lib, which then belongs
    // to the movie made last.
    std::shared_ptr<Movie> make(json m, std::vector<json> others = {}) {
        others.push_back(m);
        lib = makeLibrary({{"red", 0xFFFF0000}, {"blue", 0xFF0000FF}}, others);
        return lib->createMovie(m["id"].get<std::string>());
    }
    static json plain(int frames) { return movie("m", {layer("l", {key(0, frames)})}); }

    // Steps the movie and lists the frames shown, each run of equal frames once.
    static std::vector<int> framesSeen(Movie& m, double dt, int steps) {
        // The list opens with the frame shown before the first step. Frames jumped over inside one
        // step are not listed, so dt must stay below a frame's length to see them all.
        std::vector<int> seen{m.frame()};
        for (int i = 0; i < steps; ++i) {
            m.advanceTime(dt);
            if (seen.back() != m.frame()) seen.push_back(m.frame());
        }
        return seen;
    }

    ManualRuntime rt;
    std::shared_ptr<flump::LibraryImpl> lib;
};

TEST_F(MovieTest, ANewMovieLoopsAtTheLibrarysFrameRate) {
    auto m = make(plain(30));
    EXPECT_EQ(m->frame(), 0);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->name(), "m");
    // At 24 frames a second a frame lasts 0.0417 s: two steps reach 0.0333 s and still show frame
    // 0, the third reaches 0.05 s and shows frame 1.
    m->advanceTime(1.0 / 60);
    m->advanceTime(1.0 / 60);
    EXPECT_EQ(m->frame(), 0);
    m->advanceTime(1.0 / 60);
    EXPECT_EQ(m->frame(), 1);
    // The loop brings the count to 74 steps, 1.233 s or 29.6 frames. Two more follow because step
    // 75 lands right on 1.25 s, where rounding could decide either way.
    for (int i = 3; i < 74; ++i) m->advanceTime(1.0 / 60);
    EXPECT_EQ(m->frame(), 29);
    m->advanceTime(1.0 / 60);
    m->advanceTime(1.0 / 60);  // the play clock has passed 1.25 s
    EXPECT_EQ(m->frame(), 0);
}

TEST_F(MovieTest, PlayOnceSendsCompleteOnceAndStopsOnTheLastFrame) {
    // A step of 10 s crosses the whole movie in one go, so the event must be neither lost nor
    // repeated when many frames pass at once. The frame on which it comes is checked for the small
    // step alone.
    for (double dt : {1.0 / 60, 10.0}) {
        auto m = make(plain(30));
        std::vector<int> completeAt;
        m->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) { completeAt.push_back(m->frame()); });
        m->goTo(0).playOnce();
        for (int i = 0; i < 200; ++i) m->advanceTime(dt);
        ASSERT_EQ(completeAt.size(), 1u) << "dt " << dt;
        if (dt < 1) {
            EXPECT_EQ(completeAt[0], 28) << "sent while the frame before the last is shown";
        }
        EXPECT_EQ(m->frame(), 29);
        EXPECT_FALSE(m->isPlaying());
    }
}

TEST_F(MovieTest, LoopFromReturnsToItsFrameAtEveryPass) {
    auto m = make(plain(30));
    int completes = 0;
    m->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) { ++completes; });
    m->goTo(25).loopFrom(19);
    // 70 steps are 1.167 s or 28 frames. The run from 25 to 29 and two passes from 19 to 29 take 5
    // + 11 + 11 = 27 frames, so at least two complete events are due.
    const auto seen = framesSeen(*m, 1.0 / 60, 70);
    const std::vector<int> expected = {25, 26, 27, 28, 29, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 19, 20};
    // The length is checked first because the range taken below would otherwise run past the end
    // of seen.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(std::vector<int>(seen.begin(), seen.begin() + static_cast<long>(expected.size())), expected);
    EXPECT_GE(completes, 2);
    EXPECT_TRUE(m->isPlaying());

    // stop() clears the loop-from frame: a play once then ends for good.
    m->stop().playOnce();
    for (int i = 0; i < 200; ++i) m->advanceTime(1.0 / 60);
    EXPECT_EQ(m->frame(), 29);
    EXPECT_FALSE(m->isPlaying());
}

TEST_F(MovieTest, APlayToOfTheFrameShownNeitherPlaysNorCompletes) {
    auto m = make(plain(30));
    int completes = 0;
    m->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) { ++completes; });
    // The goal is already on show, so playOnce() leaves the movie stopped and no event is due
    // later.
    m->goTo(29).playOnce();
    EXPECT_FALSE(m->isPlaying());
    m->advanceTime(1.0);
    EXPECT_EQ(completes, 0);

    auto single = make(plain(1));
    single->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) { ++completes; });
    single->playOnce();
    single->loop();
    for (int i = 0; i < 10; ++i) single->advanceTime(0.5);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(single->frame(), 0);
}

TEST_F(MovieTest, WhatACompleteListenerAsksForStands) {
    auto m = make(plain(10));
    m->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) { m->goTo(3); });
    m->playOnce();
    // 60 steps last 1 s, well past the 10 / 24 = 0.417 s of the movie. Had the movie finished its
    // own play after the listener returned, it would show frame 9 and not 3.
    for (int i = 0; i < 60; ++i) m->advanceTime(1.0 / 60);
    EXPECT_EQ(m->frame(), 3);
    EXPECT_FALSE(m->isPlaying());
}

TEST_F(MovieTest, ACompleteListenerMayDisposeTheMovieAndDropIt) {
    auto held = make(plain(10));
    // The listener resets held while advanceTime() is still running on the movie, so the call goes
    // through a raw pointer and has to cope with the loss of that owner. The loop stops as soon as
    // disposed is set, since raw must not be used after that.
    Movie* raw = held.get();
    bool disposed = false;
    held->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) {
        held->dispose();
        held.reset();
        disposed = true;
    });
    held->playOnce();
    for (int i = 0; i < 60 && !disposed; ++i) raw->advanceTime(1.0 / 60);
    EXPECT_TRUE(disposed);
    EXPECT_FALSE(held);
}

TEST_F(MovieTest, PositionsAreFramesOrLabels) {
    // The label mid is at frame 5 in one layer and at 8 in the other, and both layers add up to 15
    // frames, 0 to 14.
    json m = movie("m", {layer("l", {key(0, 5), key(5, 5, {{"label", "mid"}}), key(10, 5)}),
                         layer("k", {key(0, 8), key(8, 7, {{"label", "mid"}})})});
    auto mv = make(m);
    // This local hides the helper of the same name, which is why the helper is called as
    // flumptest::movie further down.
    auto* movie = mv.get();
    std::vector<std::string> passed;
    movie->labelPassed().connect([&](const std::string& l) { passed.push_back(l); });
    movie->goTo(Movie::LAST_FRAME);
    EXPECT_EQ(movie->frame(), 14);
    EXPECT_EQ(passed, std::vector<std::string>{Movie::LAST_FRAME});
    EXPECT_TRUE(movie->isPlaying()) << "goTo leaves the play state";
    movie->goTo(0).playTo("mid");
    for (int i = 0; i < 100; ++i) movie->advanceTime(1.0 / 60);
    EXPECT_EQ(movie->frame(), 5) << "a label stands for its lowest frame";

    auto errorOf = [&](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const flump::FlumpError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { movie->goTo("nowhere"); }), "No such label 'nowhere'");
    EXPECT_EQ(errorOf([&] { movie->goTo(15); }), "Invalid frame [frame=15 validRange=0-14]");
    EXPECT_EQ(errorOf([&] { movie->advanceTime(-1); }), "Invalid time [dt=-1]");
    // A movie without frames has no frame 0 to show, so creating it fails. The range runs from 0
    // to -1, hence the two dashes.
    EXPECT_EQ(errorOf([&] { make(flumptest::movie("empty", {layer("l", json::array())})); }),
              "Invalid frame [frame=0 validRange=0--1]");
}

TEST_F(MovieTest, LabelsPassedOnTheWayAndAListenerThatMovesTheMovie) {
    json m = movie("m", {layer("l", {key(0, 1), key(1, 1, {{"label", "a"}}), key(2, 1, {{"label", "c"}}), key(3, 2),
                                     key(5, 1, {{"label", "e"}}), key(6, 2)}),
                         layer("k", {key(0, 1), key(1, 7, {{"label", "b"}})})});
    auto movie = make(m);
    std::vector<std::string> passed;
    movie->labelPassed().connect([&](const std::string& l) {
        passed.push_back(l);
        if (l == "a") movie->goTo(5);
    });
    // This step leads from frame 0 to frame 2, so a and b of frame 1 and c of frame 2 are due. The
    // listener moves the movie at a, goTo(5) sends e from inside that call, and the rest of the
    // outer pass is dropped.
    movie->advanceTime(2.5 / 24);  // frames 1 and 2 go by
    EXPECT_EQ(passed, (std::vector<std::string>{"a", "e"})) << "'b' and 'c' are not passed once the listener moved it";
    EXPECT_EQ(movie->frame(), 5);

    // advanceTime(0) counts as a go-to: the frame's labels come again and the clock goes to its start.
    passed.clear();
    movie->advanceTime(0);
    EXPECT_EQ(passed, std::vector<std::string>{"e"});
}

TEST_F(MovieTest, EasedTweens) {
    // Frame 1 of 2 is halfway, t = 0.5. An ease of 1 gives t * t = 0.25, -1 gives 1 - 0.5 * 0.5 =
    // 0.75, and 0.5 lies midway between linear and squared: (0.5 + 0.25) / 2 = 0.375. Alpha runs
    // from 1 to 0 by the same factor.
    for (auto [ease, x] : std::vector<std::pair<double, double>>{{0, 50}, {1, 25}, {-1, 75}, {0.5, 37.5}}) {
        auto m = make(movie("m", {layer("l", {key(0, 2, {{"ref", "red"}, {"ease", ease}}),
                                              key(2, 1, {{"ref", "red"}, {"loc", {100, 0}}, {"alpha", 0}})})}));
        m->goTo(1);
        auto shown = m->getChildAt(0);
        EXPECT_DOUBLE_EQ(shown->x(), x) << "ease " << ease;
        EXPECT_DOUBLE_EQ(shown->alpha(), 1 - x / 100) << "ease " << ease;
    }
}

TEST_F(MovieTest, UntweenedKeyframesHoldAndPivotAndVisibilityJump) {
    auto m = make(movie(
        "m", {layer("l", {key(0, 4, {{"ref", "red"}, {"tweened", false}, {"pivot", {0, 0}}}),
                          key(4, 4, {{"ref", "red"}, {"loc", {100, 50}}, {"pivot", {10, 10}}, {"visible", false}}),
                          key(8, 1, {{"ref", "red"}, {"loc", {0, 0}}})})}));
    // The three keyframes show the same symbol, so the layer keeps one display object and d can be
    // read after each jump.
    auto d = m->getChildAt(0);
    m->goTo(3);
    // Tweened, frame 3 of 4 would stand at x 75; the untweened keyframe keeps 0.
    EXPECT_EQ(d->x(), 0);
    EXPECT_TRUE(d->visible());
    EXPECT_EQ(d->pivotX(), 0);
    m->goTo(6);
    EXPECT_EQ(d->x(), 50) << "tweened toward the next keyframe";
    EXPECT_EQ(d->pivotX(), 10) << "never interpolated";
    EXPECT_FALSE(d->visible());
}

TEST_F(MovieTest, KeyframeValuesMakeTheDisplayTransform) {
    auto m = make(movie(
        "m",
        {layer(
            "l",
            {key(0, 1,
                 {{"ref", "red"}, {"loc", {30, 40}}, {"scale", {2, 3}}, {"skew", {0.5, 0.25}}, {"pivot", {5, 5}}})})}));
    const auto& t = m->getChildAt(0)->transformationMatrix();
    // skewY turns the x axis and fills a and b, skewX turns the y axis and fills c and d, scaled
    // by 2 and 3. The pivot (5, 5) of the image lands on loc, (30, 40).
    EXPECT_NEAR(t.a, 2 * std::cos(0.25), 1e-9);
    EXPECT_NEAR(t.b, 2 * std::sin(0.25), 1e-9);
    EXPECT_NEAR(t.c, -3 * std::sin(0.5), 1e-9);
    EXPECT_NEAR(t.d, 3 * std::cos(0.5), 1e-9);
    const auto p = t.transformPoint(5, 5);
    EXPECT_NEAR(p.x, 30, 1e-9);
    EXPECT_NEAR(p.y, 40, 1e-9);
}

TEST_F(MovieTest, LayersWithChangingSymbolsSwapTheirDisplayObjects) {
    json m = movie("m", {layer("l", {key(0, 2, {{"ref", "red"}}), key(2, 2, {{"ref", "blue"}}), key(4, 2)}),
                         layer("top", {key(0, 6, {{"ref", "blue"}})})});
    auto movie = make(m);
    ASSERT_EQ(movie->numChildren(), 2);
    auto textureAt = [&](int frame) -> const platform::Texture* {
        movie->goTo(frame);
        // The cast gives null for a child that is not an image, which is how the empty keyframe at
        // frames 4 and 5 is recognised. The child is fetched after goTo() because that may swap
        // it.
        auto* image = dynamic_cast<platform::Image*>(movie->getChildAt(0).get());
        return image ? image->texture().get() : nullptr;
    };
    EXPECT_EQ(textureAt(1), lib->getImageTexture("red").get());
    EXPECT_EQ(textureAt(2), lib->getImageTexture("blue").get());
    EXPECT_EQ(textureAt(5), nullptr) << "an empty keyframe shows an empty container";
    EXPECT_EQ(textureAt(0), lib->getImageTexture("red").get()) << "going back starts the search over";
    EXPECT_EQ(movie->getChildAt(0)->name(), "l");
    EXPECT_EQ(movie->getChildAt(1)->name(), "top");
}

TEST_F(MovieTest, AFlipbookMovieIsItsFirstLayerAlone) {
    json m = movie("m", {layer("frames", {key(0, 2, {{"ref", "red"}}), key(2, 2, {{"ref", "red"}})}),
                         layer("ignored", {key(0, 10, {{"ref", "blue"}})})});
    m["layers"][0]["flipbook"] = true;
    auto movie = make(m);
    EXPECT_EQ(movie->numFrames(), 4);
    EXPECT_EQ(movie->numChildren(), 1);
    // Holding the first object keeps its address from being used again, so the comparison below
    // cannot mistake a new object for the old one.
    auto first = movie->getChildAt(0);
    movie->goTo(2);
    EXPECT_NE(movie->getChildAt(0), first) << "each keyframe has its own object, even for the same symbol";
}

// A listener of a nested movie may advance the parent again: the inner pass goes over every child, and
// the outer one still reaches the children after it.
TEST_F(MovieTest, AParentAdvancedFromItsNestedMoviesListenerAdvancesEveryChild) {
    json a = movie("~a", {layer("l", {key(0, 3)})});
    json b = movie("~b", {layer("l", {key(0, 30)})});
    json outer =
        movie("outer", {layer("first", {key(0, 40, {{"ref", "~b"}})}), layer("last", {key(0, 40, {{"ref", "~a"}})})});
    auto parent = make(outer, {a, b});
    auto last = std::dynamic_pointer_cast<Movie>(parent->getChildAt(1));
    auto first = std::dynamic_pointer_cast<Movie>(parent->getChildAt(0));
    ASSERT_TRUE(last && first);
    const double frame = 1.0 / 24 + 1e-9;  // a whole frame a pass, whatever the sum's rounding
    int reentered = 0;
    // last is the second child, so when its event comes, first has already moved in the outer
    // pass. The inner pass moves it once more: 4 + 1 = 5 frames. Playing once keeps the listener
    // from setting itself off again.
    last->goTo(0).playOnce();
    last->addEventListener(Movie::COMPLETE, this, [&](platform::Event&) {
        ++reentered;
        parent->advanceTime(frame);
    });
    for (int i = 0; i < 4; ++i) parent->advanceTime(frame);
    EXPECT_EQ(reentered, 1);
    EXPECT_EQ(first->frame(), 5) << "four passes and the one from inside, each once";
    EXPECT_EQ(parent->numChildren(), 2);
    parent->advanceTime(frame);
    EXPECT_EQ(first->frame(), 6) << "the kept list still serves the next frame";
}

TEST_F(MovieTest, NestedMoviesAdvanceWithTheirParentAndPauseWhileHidden) {
    json inner = movie("~inner", {layer("l", {key(0, 10)})});
    json outer = movie("outer", {layer("l", {key(0, 2, {{"ref", "~inner"}}), key(2, 2)})});
    // Frames 0 and 1 show the nested movie, 2 and 3 an empty keyframe. As a flipbook, the layer
    // keeps an object for each keyframe, so the nested movie comes back as the same object with
    // its own frame kept.
    outer["layers"][0]["flipbook"] = true;
    auto movie = make(outer, {inner});
    auto nested = std::dynamic_pointer_cast<Movie>(movie->getChildAt(0));
    ASSERT_TRUE(nested);
    const double frame = 1.0 / 24;
    movie->advanceTime(frame);
    EXPECT_EQ(nested->frame(), 1);
    movie->advanceTime(frame);  // outer frame 2: the nested movie is swapped out
    EXPECT_NE(movie->getChildAt(0), nested);
    movie->advanceTime(frame);
    EXPECT_EQ(nested->frame(), 1);
    movie->advanceTime(frame);  // back to frame 0: shown again, it goes on where it was
    EXPECT_EQ(movie->getChildAt(0), nested);
    EXPECT_EQ(nested->frame(), 2);

    movie->stop();
    movie->advanceTime(frame);
    EXPECT_EQ(nested->frame(), 2) << "a stopped movie does not advance its nested movies";
}

TEST_F(MovieTest, LeavingTheStageTakesTheMovieOffTheClock) {
    auto stage = std::make_shared<platform::Stage>(100, 100);
    auto m = make(plain(10));
    stage->addChild(m);
    // The movie is put on the juggler by hand. Taking it off the stage must also take it off the
    // juggler, or the clock would go on advancing a movie that is no longer shown.
    rt.runtime.juggler().add(m);
    EXPECT_TRUE(rt.runtime.juggler().contains(m.get()));
    m->removeFromParent();
    EXPECT_FALSE(rt.runtime.juggler().contains(m.get()));
}

}  // namespace
}  // namespace quorvale::flumptest
