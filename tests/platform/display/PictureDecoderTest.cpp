/*
 * Covers decoding pictures on a worker thread and bringing the results back to the loop thread.
 * decode takes the encoded bytes and a callback, and the callback runs only when the LoopQueue is
 * drained, directly or by a turn of the Runtime. The last test drives a LoopQueue alone: expect
 * hands out a ticket, which counts as outstanding until it is posted or abandoned or the queue is
 * closed.
 */
#include "platform/display/PictureDecoder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DisplayTestSupport.hpp"
#include "platform/Clock.hpp"
#include "platform/LoopQueue.hpp"
#include "platform/Runtime.hpp"

using namespace quorvale::platform;
using namespace quorvale::platform::testing;

namespace {

// What one decode handed back, and on which thread.
struct Answer {
    // Null when decoding failed, in which case error holds the reason.
    std::shared_ptr<TextureSource> source;
    std::string error;
    std::thread::id thread;
};

struct PictureDecoding : ::testing::Test {
    Runtime runtime{std::make_shared<ManualClock>()};
    // Held by pointer so that a test can destroy the decoder while work is still waiting.
    std::unique_ptr<PictureDecoder> decoder = std::make_unique<PictureDecoder>();
    std::vector<Answer> answers;

    // Appends to answers without a lock, which relies on the callback running on the loop thread;
    // the stored thread id lets the first test prove that it does.
    PictureDecoder::Done record() {
        return [this](std::shared_ptr<TextureSource> source, const std::string& error) {
            answers.push_back({std::move(source), error, std::this_thread::get_id()});
        };
    }
};

}  // namespace

TEST_F(PictureDecoding, DecodesOnTheWorkerAndAnswersOnTheLoopThreadAtTheNextTurn) {
    decoder->decode(pngBytes(6, 4, 0xFF112233), record());
    EXPECT_TRUE(answers.empty()) << "nothing is answered outside a loop turn";
    // A default id stands for no thread, so this shows that the first decode has started the
    // worker.
    EXPECT_NE(decoder->workerId(), std::thread::id());
    EXPECT_NE(decoder->workerId(), std::this_thread::get_id());

    LoopQueue::forLoop().drain();  // waits, as on the manual clock
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].thread, std::this_thread::get_id());
    ASSERT_NE(answers[0].source, nullptr) << answers[0].error;
    EXPECT_EQ(answers[0].source->width(), 6);
    EXPECT_EQ(answers[0].source->height(), 4);
    // (5, 3) is the last pixel of a 6×4 picture, so the check covers the far end of the data too.
    EXPECT_EQ(pixelAt(answers[0].source->surface(), 5, 3), 0xFF112233u);
}

TEST_F(PictureDecoding, OnTheManualClockEachTurnWaitsSoTheAnswerComesAtAFixedTurn) {
    decoder->decode(pngBytes(2, 2, 0xFF00FF00), record());
    decoder->decode(pngBytes(3, 3, 0xFFFF0000), record());
    runtime.advance(1);
    ASSERT_EQ(answers.size(), 2u) << "both answered in the first turn after they were asked";
    EXPECT_EQ(answers[0].source->width(), 2) << "in the order asked";
    EXPECT_EQ(answers[1].source->width(), 3);
}

TEST_F(PictureDecoding, AFailedDecodeAnswersWithTheReason) {
    // The first 40 bytes still hold the PNG signature, so the second case is recognised as a PNG
    // and fails later, with a different reason.
    const struct {
        std::string what;
        std::string bytes;
        std::string reason;
    } cases[] = {
        {"not a picture", "plain text, not a picture", "not a PNG or JPEG image"},
        {"a PNG cut short", pngBytes(16, 16, 0xFF000000).substr(0, 40), "cannot decode PNG image"},
    };
    for (const auto& c : cases) decoder->decode(c.bytes, record());
    runtime.advance(1);
    ASSERT_EQ(answers.size(), std::size(cases));
    for (std::size_t i = 0; i < answers.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(answers[i].source, nullptr);
        EXPECT_NE(answers[i].error.find(cases[i].reason), std::string::npos) << answers[i].error;
    }
}

TEST_F(PictureDecoding, PicturesStillWaitingWhenTheDecoderGoesAreNeverAnswered) {
    // Large pictures, eight of them, make it likely that most are still waiting when the decoder
    // is destroyed.
    const std::string big = pngBytes(1024, 1024, 0xFF336699);
    for (int i = 0; i < 8; ++i) decoder->decode(big, record());
    decoder.reset();
    // The turn does not wait for pictures that will never come; at most the one in hand is answered.
    EXPECT_EQ(LoopQueue::forLoop().outstanding(), 0u);
    runtime.advance(1);
    EXPECT_LE(answers.size(), 1u);
}

TEST(LoopQueue, PostsRunOnlyWhenDrainedAndNeverOnceTheirRuntimeHasGone) {
    LoopQueue queue;
    queue.open(true);
    std::vector<int> ran;
    // Taken before the thread starts, so drain() finds a post to wait for even if the worker has
    // not run yet.
    const LoopQueue::Ticket ticket = queue.expect();
    std::thread worker([&] { queue.post(ticket, [&ran] { ran.push_back(1); }); });
    EXPECT_EQ(queue.drain(), 1u) << "waits for the expected post";
    worker.join();
    // The posted call ran inside drain() on this thread, so ran is never touched by the worker.
    EXPECT_EQ(ran, std::vector<int>{1});

    // A call that posts again reaches the next drain, not the one running.
    queue.post(queue.expect(), [&] { queue.post(queue.expect(), [&ran] { ran.push_back(2); }); });
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ran.size(), 1u);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));

    queue.abandon(queue.expect());
    EXPECT_EQ(queue.outstanding(), 0u) << "an abandoned post is waited for no more";

    // Work of a runtime that has gone: its post is dropped, and the next runtime does not wait for it.
    const LoopQueue::Ticket old = queue.expect();
    queue.close();
    queue.open(true);
    EXPECT_EQ(queue.outstanding(), 0u);
    queue.post(old, [&ran] { ran.push_back(3); });
    EXPECT_EQ(queue.drain(), 0u);
    EXPECT_EQ(ran.size(), 2u);
}
