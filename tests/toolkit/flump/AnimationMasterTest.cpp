// The animation-library service: requests before and after a load, the background and back,
// cancellation, disposal, failures, and the queue animation built on it.
#include <gtest/gtest.h>

#include "FlumpTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "toolkit/flump/KivFlumpAnimationMaster.hpp"
#include "toolkit/flump/KivFlumpAnimatorStatusType.hpp"
#include "toolkit/flump/KivFlumpQueueAnimation.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flumptest {
namespace {

using flump::Movie;
using Status = KivFlumpAnimatorStatusType;

// Both movies have one layer: "walk" lasts 5 frames (3 + 2) and "jump" lasts 4. The texture
// rectangles split a 40 by 20 atlas into the halves that twoColourAtlas() paints red and blue.
json libraryDocument() {
    return document(
        {movie("walk", {layer("body", {key(0, 3, {{"ref", "red"}}), key(3, 2, {{"ref", "red"}, {"loc", {10, 0}}})})}),
         movie("jump", {layer("body", {key(0, 4, {{"ref", "blue"}})})})},
        {texture("red", 0, 0, 20, 20), texture("blue", 20, 0, 20, 20)});
}

// Answers collected per owner.
struct Answers {
    std::vector<std::shared_ptr<Movie>> movies;
    // Counts calls, including those answered with a null movie, which is also stored. A count of 1
    // with an empty first movie thus means "answered with none", while 0 means "not answered".
    int count = 0;
    // The callback keeps a pointer to this object, so the object must outlive the request. Its
    // address also serves as the owner by which requests are cancelled.
    FlumpMovieCallback callback() {
        return [this](std::shared_ptr<Movie> m) {
            ++count;
            movies.push_back(std::move(m));
        };
    }
};

class AnimationMasterTest : public ::testing::Test {
protected:
    // The pause flag is static and shared by all loaders, so it is reset before and after each
    // test; a test that ends deactivated would otherwise stall the next.
    void SetUp() override {
        flump::LibraryLoader::paused = false;
        zip = archive(libraryDocument(), {{"atlas0.png", twoColourAtlas()}});
        assets.zips["lib"] = zip;
    }
    void TearDown() override { flump::LibraryLoader::paused = false; }
    // Loads progress on the loop, so nothing arrives until time is advanced. These 50 ms are
    // enough for the small archives used here.
    void settle() { rt.advance(50); }

    // Members are destroyed in reverse order: the master goes before the asset manager it points
    // to, and both go before the runtime.
    ManualRuntime rt;
    FakeAssetManager assets;
    KivFlumpAnimationMaster master{&assets};
    // Kept apart from the asset manager's copy, which the master removes after a load, so that a
    // test can put the archive back.
    std::string zip;
};

TEST_F(AnimationMasterTest, RequestsWhileLoadingAreAnsweredInOrderAndLaterOnesAtOnce) {
    Answers a, b, c;
    std::vector<char> order;
    master.loadAnimation("lib", "walk", &a, [&](std::shared_ptr<Movie> m) {
        order.push_back('a');
        a.callback()(m);
    });
    master.loadAnimation("lib", "walk", &b, [&](std::shared_ptr<Movie> m) {
        order.push_back('b');
        b.callback()(m);
    });
    EXPECT_EQ(master.animator("lib")->status(), Status::LOADING);
    // No loop turn has passed yet, so a request made during a load must not be answered inside the
    // call.
    EXPECT_EQ(a.count, 0);
    settle();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b'}));
    ASSERT_TRUE(a.movies[0] && b.movies[0]);
    EXPECT_NE(a.movies[0], b.movies[0]) << "each request gets its own movie";
    EXPECT_EQ(master.animator("lib")->status(), Status::CREATED);
    EXPECT_EQ(assets.removedZips, std::vector<std::string>{"lib"}) << "the zip is let go once loaded";

    master.loadAnimation("lib", "jump", &c, c.callback());
    ASSERT_EQ(c.count, 1) << "answered inside the call";
    // The later request asks for a different movie and still needs no new load, because the whole
    // library is held.
    EXPECT_EQ(c.movies[0]->numFrames(), 4);
    EXPECT_EQ(a.count, 1);
}

TEST_F(AnimationMasterTest, RequestsWithoutOwnerOrCallbackAreIgnored) {
    Answers a;
    master.loadAnimation("lib", "walk", nullptr, a.callback());
    master.loadAnimation("lib", "walk", &a, nullptr);
    // Not even an animator is created, so an ignored request starts no load.
    EXPECT_EQ(master.animator("lib"), nullptr);
}

TEST_F(AnimationMasterTest, InTheBackgroundRequestsWaitForActivate) {
    Answers early, late;
    master.loadAnimation("lib", "walk", &early, early.callback());
    settle();
    ASSERT_EQ(early.count, 1);
    master.deactivate();
    master.loadAnimation("lib", "jump", &late, late.callback());
    settle();
    EXPECT_EQ(late.count, 0) << "waits even though the library is loaded";
    // The answer comes inside activate(), since the library is already loaded and just the waiting
    // list has to be served.
    master.activate();
    ASSERT_EQ(late.count, 1);
    EXPECT_TRUE(late.movies[0]);
}

TEST_F(AnimationMasterTest, BackgroundAndBackDuringALoadStartsASecondLoadThatReplacesTheFirst) {
    Answers a;
    master.loadAnimation("lib", "walk", &a, a.callback());
    master.deactivate();
    master.activate();  // before the first load has read anything
    // The zip is fetched once per load, so a count of 2 shows that activate() began a second one
    // while the first was still pending.
    EXPECT_EQ(assets.getZipCalls, 2);
    settle();
    ASSERT_EQ(a.count, 1) << "the first result answers, once";
    ASSERT_TRUE(a.movies[0]);
    auto answered = std::dynamic_pointer_cast<platform::Image>(a.movies[0]->getChildAt(0));
    ASSERT_TRUE(answered);
    auto held = master.animator("lib")->library();
    // A weak pointer watches the atlas without keeping it alive, which the expiry check at the end
    // depends on.
    std::weak_ptr<platform::TextureSource> firstSource = answered->texture()->source();
    EXPECT_NE(firstSource.lock(), held->getImageTexture("red")->source()) << "the later load is the held library";
    // The replaced library was disposed: its atlas lives only as long as the movie made from it.
    a.movies.clear();
    // The image found in the movie also holds the texture, so clearing the movies alone would not
    // release the atlas.
    answered.reset();
    EXPECT_TRUE(firstSource.expired());
}

TEST_F(AnimationMasterTest, ALibraryReadInTheBackgroundIsLoadedAgainOnActivate) {
    Answers a;
    master.loadAnimation("lib", "walk", &a, a.callback());
    master.deactivate();
    settle();  // the archive is read while paused: its atlases are skipped, and the result is dropped
    EXPECT_EQ(a.count, 0);
    // Loading again needs the archive, so dropping the first result must have left the zip with
    // the asset manager.
    master.activate();
    settle();
    ASSERT_EQ(a.count, 1);
    ASSERT_TRUE(a.movies[0]) << "the movie's images are there";
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Image>(a.movies[0]->getChildAt(0)));
}

TEST_F(AnimationMasterTest, CancellingByNameOrForTheWholeLibrary) {
    Answers one, both;
    master.loadAnimation("lib", "walk", &one, one.callback());
    master.loadAnimation("lib", "jump", &one, one.callback());
    master.loadAnimation("lib", "walk", &both, both.callback());
    master.loadAnimation("lib", "jump", &both, both.callback());
    // Name and owner together select the request: this removes the first owner's "walk" but leaves
    // its "jump" and the other owner's "walk".
    master.removeCallBackByName("lib", "walk", &one);
    master.removeCallBack("lib", &both);
    master.removeCallBack("other", &both);  // no animator: nothing
    // A null owner matches no request, so the remaining "jump" is still answered below.
    master.removeCallBack("lib", nullptr);
    settle();
    ASSERT_EQ(one.count, 1);
    EXPECT_EQ(one.movies[0]->name(), "jump");
    EXPECT_EQ(both.count, 0);
}

TEST_F(AnimationMasterTest, AnUnknownMovieIsAnsweredWithNoneAndTheOthersStillGetTheirs) {
    Answers bad, good, later;
    // An unknown name gets a null movie instead of silence, so the caller can stop waiting.
    master.loadAnimation("lib", "nope", &bad, bad.callback());
    master.loadAnimation("lib", "walk", &good, good.callback());
    settle();
    ASSERT_EQ(bad.count, 1);
    EXPECT_FALSE(bad.movies[0]);
    ASSERT_EQ(good.count, 1);
    EXPECT_TRUE(good.movies[0]);
    master.loadAnimation("lib", "nope", &later, later.callback());
    ASSERT_EQ(later.count, 1);
    EXPECT_FALSE(later.movies[0]);
}

TEST_F(AnimationMasterTest, ARequestCancelledByAnotherAnswerOfTheSameRoundIsNotAnswered) {
    Answers second;
    int first = 0;
    // The owner is just an address used as an identity, so a pointer to a counter does as well as
    // an object.
    master.loadAnimation("lib", "walk", &first, [&](std::shared_ptr<Movie>) {
        ++first;
        // This runs while the waiting list is being answered. The master has to notice the removal
        // before it reaches the second request, whose owner may no longer exist.
        master.removeCallBack("lib", &second);  // its owner goes away
    });
    master.loadAnimation("lib", "walk", &second, second.callback());
    settle();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.count, 0);
}

TEST_F(AnimationMasterTest, AnAnswerMayDisposeTheLibraryOrTheService) {
    Answers after;
    int answered = 0;
    // Waiting lists are answered movie by movie: "jump" comes before "walk".
    master.loadAnimation("lib", "jump", &answered, [&](std::shared_ptr<Movie> m) {
        ++answered;
        EXPECT_TRUE(m);
        // The animator is removed from inside its own answer, so the rest of the round must not go
        // on using it.
        master.disposeAnimator("lib");
    });
    master.loadAnimation("lib", "walk", &after, after.callback());
    settle();
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(after.count, 0) << "the disposed library answers nobody else";
    EXPECT_EQ(master.animator("lib"), nullptr);

    // Requested anew with its zip gone: none, at once.
    Answers again;
    // The first load already removed the zip, so the new animator finds no archive and fails
    // within this call.
    master.loadAnimation("lib", "walk", &again, again.callback());
    ASSERT_EQ(again.count, 1);
    EXPECT_FALSE(again.movies[0]);
    EXPECT_EQ(master.animator("lib")->status(), Status::FAILED);
}

TEST_F(AnimationMasterTest, ABrokenLibraryAnswersNoneUntilItsZipIsBack) {
    // Version "3" replaces the usual "2", and no atlas is packed, so this load ends in failure.
    assets.zips["lib"] = archive(libraryDocument(), {}, "3");
    Answers a, b;
    master.loadAnimation("lib", "walk", &a, a.callback());
    settle();
    ASSERT_EQ(a.count, 1);
    EXPECT_FALSE(a.movies[0]);
    EXPECT_TRUE(assets.zips.empty()) << "a failed load lets the zip go";
    master.loadAnimation("lib", "walk", &b, b.callback());
    ASSERT_EQ(b.count, 1) << "a failed library answers at once";
    EXPECT_FALSE(b.movies[0]);

    // A resume with the zip queued again loads it.
    assets.zips["lib"] = zip;
    Answers c;
    // While deactivated, the request waits instead of getting the failed library's immediate null.
    // activate() then tries the load again and finds the restored zip.
    master.deactivate();
    master.loadAnimation("lib", "walk", &c, c.callback());
    master.activate();
    settle();
    ASSERT_EQ(c.count, 1);
    EXPECT_TRUE(c.movies[0]);
}

TEST_F(AnimationMasterTest, ALibraryShowingAMissingSymbolIsRefusedByNameAndAnswersNone) {
    // It arrives whole and reads, but "jump" shows an image that is not in it.
    assets.zips["lib"] = archive(document({movie("walk", {layer("body", {key(0, 3, {{"ref", "red"}})})}),
                                           movie("jump", {layer("body", {key(0, 4, {{"ref", "green"}})})})},
                                          {texture("red", 0, 0, 20, 20)}),
                                 {{"atlas0.png", twoColourAtlas()}});
    Answers walk, jump;
    ::testing::internal::CaptureStderr();
    master.loadAnimation("lib", "walk", &walk, walk.callback());
    master.loadAnimation("lib", "jump", &jump, jump.callback());
    settle();
    const std::string trace = ::testing::internal::GetCapturedStderr();
    // The message names the library, the movie and the symbol, which is enough to find the faulty
    // keyframe.
    EXPECT_NE(trace.find("library 'lib' cannot be loaded: Movie 'jump' shows the symbol 'green'"), std::string::npos)
        << trace;
    ASSERT_EQ(walk.count, 1);
    ASSERT_EQ(jump.count, 1);
    // "walk" uses just the red image, which is present, yet it is refused too: one bad reference
    // fails the load for all its movies.
    EXPECT_FALSE(walk.movies[0]) << "the whole library is refused, as a missing one";
    EXPECT_FALSE(jump.movies[0]);
    EXPECT_EQ(master.animator("lib")->status(), Status::FAILED);
}

TEST_F(AnimationMasterTest, ALoadThatEndsAfterDestroyReachesNobody) {
    Answers a;
    master.loadAnimation("lib", "walk", &a, a.callback());
    master.destroy();
    // Gives the pending load time to end, so the zero below means its result was dropped and not
    // merely late.
    settle();
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(master.animator("lib"), nullptr);
}

// A queue animation that plays a second movie after the first.
class TwoStep : public KivFlumpQueueAnimation {
public:
    std::vector<std::string> shown;

protected:
    using KivFlumpQueueAnimation::KivFlumpQueueAnimation;
    // Lets the base class reach this protected section, as when its create() builds a TwoStep.
    friend class KivFlumpQueueAnimation;
    void internalShowByType(const std::string& type) override {
        // "jump" is queued just when "walk" is shown with an empty queue. Showing "walk" leaves
        // one entry; showing "jump" adds none, so the sequence ends after two movies.
        if (queue_.empty() && type == "walk") queue_.push_back("jump");
        shown.push_back(type);
        KivFlumpQueueAnimation::internalShowByType(type);
    }
};

TEST_F(AnimationMasterTest, AQueueAnimationPlaysEachMovieOnceThenEmpties) {
    auto queue =
        KivFlumpQueueAnimation::create<TwoStep>(std::string("lib"), static_cast<IKivFlumpAnimationMaster*>(&master));
    queue->showByType("walk");
    settle();
    ASSERT_TRUE(queue->animation());
    EXPECT_EQ(queue->animation()->name(), "walk");
    EXPECT_EQ(queue->numChildren(), 1);
    // Held weakly so that the test itself does not prolong the finished movie's life.
    std::weak_ptr<Movie> first = queue->animation();
    rt.advance(250);  // walk's 5 frames at 24 a second have gone by: jump (4 frames) plays
    EXPECT_EQ(queue->shown, (std::vector<std::string>{"walk", "jump"}));
    ASSERT_TRUE(queue->animation());
    EXPECT_EQ(queue->animation()->name(), "jump");
    EXPECT_TRUE(first.expired() || first.lock()->isDisposed()) << "the finished movie was disposed";
    // The 4 frames of "jump" take about 167 ms, so 400 ms let it finish and leave the queue empty.
    rt.advance(400);
    EXPECT_FALSE(queue->animation());
    EXPECT_EQ(queue->numChildren(), 0);
    // With nothing left to play, no movie may stay in the juggler and keep being advanced.
    EXPECT_EQ(rt.runtime.juggler().size(), 0u);
    queue->destroy();
}

TEST_F(AnimationMasterTest, AQueueAnimationShowsNothingForNone) {
    auto queue = KivFlumpQueueAnimation::create(std::string("lib"), static_cast<IKivFlumpAnimationMaster*>(&master));
    queue->showByType("nope");
    settle();
    // The null answer must not be added as a child or kept as the current animation.
    EXPECT_FALSE(queue->animation());
    EXPECT_EQ(queue->numChildren(), 0);
}

}  // namespace
}  // namespace quorvale::flumptest
