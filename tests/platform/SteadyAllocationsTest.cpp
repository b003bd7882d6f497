// What the loop does over and over in a level allocates nothing once it has been done once: timers
// scheduled and run, sounds played on the null device, texts laid out again as they grow, display
// trees disposed.
// Counted by support/CountedAllocations.hpp (this thread only; skipped under the address sanitizer).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/TimerQueue.hpp"
#include "platform/audio/AudioChannel.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/audio/WavBytes.hpp"
#include "platform/display/BitmapFont.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"
#include "support/CountedAllocations.hpp"

using namespace quorvale::platform;

namespace {

using quorvale::testing::allocationsOf;

class SteadyAllocations : public ::testing::Test {
protected:
    void SetUp() override {
#ifdef QUORVALE_ALLOCATIONS_UNCOUNTED
        GTEST_SKIP() << "operator new belongs to the address sanitizer";
#endif
        std::unique_ptr<std::string> made;
        ASSERT_EQ(allocationsOf([&] { made = std::make_unique<std::string>(64, 'x'); }), 2)
            << "the counter does not see this program's allocations";
    }
};

void drain(TimerQueue& queue, std::uint64_t t) {
    std::uint64_t due = 0;
    std::function<void()> call;
    while (queue.takeDue(t, due, call)) call();
}

// Once the queue has held as many calls as it will, freeing them all at once and scheduling them again
// makes nothing, also when more slots are free at once than ever before.
TEST_F(SteadyAllocations, TimersScheduledRunAndCancelledOnceTheQueueHasBeenAsFull) {
    constexpr int kCalls = 300;  // past the room the queue starts with
    TimerQueue queue;
    int ran = 0;
    queue.schedule(1, [&] { ++ran; });
    drain(queue, 1);
    std::vector<TimerQueue::Id> ids;
    ids.reserve(kCalls);
    for (int i = 0; i < kCalls; ++i) ids.push_back(queue.schedule(10 + i % 7, [&] { ++ran; }));
    EXPECT_EQ(allocationsOf([&] {
                  drain(queue, 100);  // every slot free at once, for the first time
                  for (int i = 0; i < kCalls; ++i) ids[i] = queue.schedule(200 + i % 5, [&] { ++ran; });
                  for (int i = 0; i < kCalls; i += 2) queue.cancel(ids[i]);
                  drain(queue, 300);
              }),
              0);
    EXPECT_EQ(ran, 1 + kCalls + kCalls / 2);
}

// The device-less backend has its channels from the start: the first plays of a level make none.
TEST_F(SteadyAllocations, SoundsPlayedAndEndedOnTheNullBackend) {
    auto clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    NullAudioBackend audio{runtime, 8};
    auto tone = audio.loadSound(quorvale::test::makeWavMs(50), "tone");
    ASSERT_NE(tone, nullptr);
    std::vector<std::shared_ptr<AudioChannel>> playing;
    playing.reserve(8);
    EXPECT_EQ(allocationsOf([&] {
                  for (int round = 0; round < 3; ++round) {
                      for (int i = 0; i < 8; ++i) playing.push_back(audio.play(tone, 0, 1.0, 1));
                      playing.clear();
                      runtime.advance(60);  // all of them end
                  }
              }),
              0);
    EXPECT_EQ(audio.busyChannelCount(), 0);
}

// A kept layout written over by a text that grows by a digit needs no more room.
TEST_F(SteadyAllocations, ATextLaidOutAgainAsItGrows) {
    const char* xml = R"(<font><info face="Digits" size="16"/><common lineHeight="14" base="12"/>
        <chars><char id="49" x="0" y="0" width="8" height="10" xadvance="9"/>
               <char id="48" x="8" y="0" width="8" height="10" xadvance="9"/></chars></font>)";
    std::string error;
    auto font = BitmapFont::fromXml(xml, Texture::fromColor(32, 16, 0xFFFFFFFF), &error);
    ASSERT_NE(font, nullptr) << error;
    BitmapFont::Layout layout;
    font->arrange(layout, "0", 150, 20, -1, HAlign::Left, VAlign::Top);
    std::string score = "1";
    EXPECT_EQ(allocationsOf([&] {
                  for (int digits = 1; digits <= 12; ++digits) {
                      font->arrange(layout, score, 150, 20, -1, HAlign::Left, VAlign::Top);
                      score += '0';
                  }
              }),
              0);
    EXPECT_EQ(layout.glyphs.size(), 12u);
}

// Disposing a display tree walks each container's children in a list kept from one dispose to the next.
TEST_F(SteadyAllocations, DisplayTreesDisposed) {
    auto tree = [] {
        auto root = std::make_shared<Sprite>();
        for (int i = 0; i < 3; ++i) {
            auto branch = std::make_shared<Sprite>();
            for (int j = 0; j < 4; ++j) branch->addChild(std::make_shared<Sprite>());
            root->addChild(branch);
        }
        return root;
    };
    tree()->dispose();  // the lists get their room
    auto next = tree();
    EXPECT_EQ(allocationsOf([&] { next->dispose(); }), 0);
    EXPECT_TRUE(next->isDisposed());
    EXPECT_TRUE(std::static_pointer_cast<Sprite>(next->getChildAt(2))->getChildAt(3)->isDisposed());
}

}  // namespace
