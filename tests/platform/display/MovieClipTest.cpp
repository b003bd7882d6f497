#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/MovieClip.hpp"

using namespace quorvale::platform;

namespace {

struct DisplayMovieClip : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::vector<std::shared_ptr<Texture>> frames{Texture::fromColor(10, 10), Texture::fromColor(20, 10),
                                                 Texture::fromColor(30, 10)};

    std::shared_ptr<MovieClip> makeClip(double fps) {
        auto clip = std::make_shared<MovieClip>(frames, fps);
        runtime.juggler().add(clip);
        return clip;
    }
};

}  // namespace

TEST_F(DisplayMovieClip, FramesChangeOnTheManualClock) {
    auto clip = makeClip(10);  // 100 ms a frame
    int completes = 0;
    clip->addEventListener(DisplayEvent::COMPLETE, this, [&](Event&) { ++completes; });
    EXPECT_EQ(clip->numFrames(), 3);
    EXPECT_EQ(clip->texture(), frames[0]);
    runtime.advance(99);
    EXPECT_EQ(clip->currentFrame(), 0);
    runtime.advance(1);  // a display frame lands exactly on 100 ms
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->texture(), frames[1]);
    runtime.advance(100);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_EQ(completes, 0);
    runtime.advance(100);  // 300 ms: the pass ends and starts over
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_TRUE(clip->isPlaying());
    runtime.advance(600);
    EXPECT_EQ(completes, 3);
    // The image keeps its first size; frames of other sizes are stretched over it.
    EXPECT_DOUBLE_EQ(clip->width(), 10);
}

TEST_F(DisplayMovieClip, AClipThatDoesNotLoopStopsOnItsLastFrame) {
    auto clip = makeClip(20);  // 50 ms a frame, 150 ms a pass
    clip->setLoop(false);
    int completes = 0;
    clip->addEventListener(DisplayEvent::COMPLETE, this, [&](Event&) { ++completes; });
    runtime.advance(1000);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_TRUE(clip->isComplete());
    // play() starts it over.
    clip->play();
    EXPECT_EQ(clip->currentFrame(), 0);
    runtime.advance(50);
    EXPECT_EQ(clip->currentFrame(), 1);
    // pause keeps the frame, stop goes back to the first.
    clip->pause();
    runtime.advance(500);
    EXPECT_EQ(clip->currentFrame(), 1);
    clip->stop();
    EXPECT_EQ(clip->currentFrame(), 0);
    EXPECT_FALSE(clip->isPlaying());
    clip->setCurrentFrame(2);
    EXPECT_EQ(clip->texture(), frames[2]);
    EXPECT_DOUBLE_EQ(clip->currentTime(), 0.1);
}

TEST_F(DisplayMovieClip, CompleteListenersMayStopChangeOrDisposeTheClip) {
    // What the listener sets survives: the clip is already on its new frame when "complete" runs.
    auto clip = makeClip(10);
    clip->addEventListener(DisplayEvent::COMPLETE, this, [&](Event&) {
        clip->setCurrentFrame(2);
        clip->pause();
    });
    runtime.advance(300);
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());

    // A listener that drops the last reference and disposes: the clip leaves the juggler safely.
    std::weak_ptr<MovieClip> weak;
    {
        auto doomed = makeClip(10);
        weak = doomed;
        doomed->addEventListener(DisplayEvent::COMPLETE, this, [&](Event&) {
            auto self = weak.lock();
            self->dispose();
            runtime.juggler().remove(self.get());
        });
    }
    runtime.advance(300);
    EXPECT_TRUE(weak.expired());
    runtime.advance(300);
}

TEST_F(DisplayMovieClip, FrameDurationsAndFpsChanges) {
    auto clip = makeClip(10);
    clip->setFrameDuration(1, 0.5);  // frame 1 lasts 500 ms
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.7);
    runtime.advance(550);
    EXPECT_EQ(clip->currentFrame(), 1);
    runtime.advance(50);
    EXPECT_EQ(clip->currentFrame(), 2);
    clip->stop();
    clip->setFps(20);  // every duration halves
    EXPECT_DOUBLE_EQ(clip->totalTime(), 0.35);
    clip->play();
    runtime.advance(50);
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_THROW(MovieClip(frames, 0), std::invalid_argument);
    // Frames can be added and removed while it plays.
    clip->addFrame(Texture::fromColor(5, 5));
    EXPECT_EQ(clip->numFrames(), 4);
    clip->removeFrameAt(0);
    EXPECT_EQ(clip->numFrames(), 3);
    EXPECT_EQ(clip->currentFrame(), 0);
}
